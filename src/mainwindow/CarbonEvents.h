// The name is kept as the design gives it.
#pragma once

#include <QObject>

class QInputEvent;
class QMenu;

// The base of the program's application-event listeners. After Listen, the
// listener receives the application's events on the main loop through the
// virtual handlers below until it goes away; a derived listener overrides the
// ones its window handles. Answers of true mark an event as handled.
class CarbonEvents : public QObject {
public:
    // Modifier bits as KeyboardRawKeyModifiersChanged reports them.
    enum ModifierBit : int {
        cmdKey = 0x100, // Ctrl on this platform
        shiftKey = 0x200,
        alphaLock = 0x400,   // caps lock
        optionKey = 0x800,   // Alt
        controlKey = 0x1000, // Meta
    };
    // Wheel axes as MouseWheelMoved reports them.
    enum WheelAxis : int { axisX = 0, axisY = 1 };

    explicit CarbonEvents(QObject* parent = nullptr);
    ~CarbonEvents() override;

    void Listen();
    bool isListening() const { return listening; }

    virtual void ApplicationShown() {}
    // The menu offered for the program's tray icon; nullptr for none.
    virtual QMenu* ApplicationGetDockTileMenu() { return nullptr; }
    virtual bool KeyboardRawKeyModifiersChanged(int modifiers)
    {
        Q_UNUSED(modifiers);
        return false;
    }
    // `delta` is in wheel steps; positive when the wheel turns away from the user.
    virtual bool MouseWheelMoved(int modifiers, int axis, int delta)
    {
        Q_UNUSED(modifiers);
        Q_UNUSED(axis);
        Q_UNUSED(delta);
        return false;
    }
    virtual bool ProcessCommand(int attributes, int commandID, int menuRef, int menuItemIndex)
    {
        Q_UNUSED(attributes);
        Q_UNUSED(commandID);
        Q_UNUSED(menuRef);
        Q_UNUSED(menuItemIndex);
        return false;
    }

    // The application-level events that come from outside the widgets (the tray
    // icon, a second start of the program), delivered to every listening listener.
    static void sendApplicationShown();
    static QMenu* sendApplicationGetDockTileMenu();
    static bool sendProcessCommand(int attributes, int commandID, int menuRef, int menuItemIndex);

    static int modifierBits(Qt::KeyboardModifiers modifiers, bool capsLock);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static Qt::KeyboardModifiers modifiersAfter(const QInputEvent& event);
    bool followModifiers(QEvent* event);
    bool followWheel(QEvent* event);

    bool listening = false;
    int lastModifiers = 0;
    int wheelRemainder = 0;
    bool lastWheelAnswer = false;
};
