#pragma once

#include "framework/Picture.h"
#include "framework/SheetWindow.h"

#include <QString>
#include <functional>
#include <vector>

class AnchoredArea;
class CarbonEvents;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the password sheets share: the grey panel in a bevelled frame over the
// window background, the padlock with its 17 frames (solid while the main button
// can be pressed, dimmed otherwise) and its animation, the key filter of the
// password fields, the caps-lock listener and the menu enabling while a sheet is
// in front. Escape presses Cancel; Return the focused button, or with the focus on
// anything else the main button (PB 0, the default button) when it can be pressed.
class PasswordSheet : public SheetWindow {
    Q_OBJECT
public:
    int result = 0;
    PicturePtr iconPict;
    std::vector<PicturePtr> padlockImages;
    double delayTime = 7500; // microseconds per padlock frame

    AnchoredArea* Canvas1 = nullptr;
    QWidget* lockCanvas = nullptr;
    QLabel* passwordMsgST = nullptr;
    std::vector<QPushButton*> PB;
    QCheckBox* keychainCB = nullptr;

    // Changes the height by what the message needs beyond passwordMsgST's height,
    // plus `extra`, then shows it (line ends as written, carriage returns included).
    void fitToMessage(const QString& message, int extra = 0);
    // Moves a control down by dy and makes it dh taller, keeping its anchors.
    void shiftControl(QWidget* control, int dy, int dh);
    void setHeight(int height);

    // Shows the sheet over the main window until a button hides it. A test hook,
    // when set, runs instead with the sheet ready and unshown.
    void showOverMainWindow();
    using ShowHook = std::function<void(PasswordSheet&)>;
    static void setShowHook(ShowHook hook);

    virtual void Event_Activate() = 0;
    virtual void CarbonEvents1_KeyboardRawKeyModifiersChanged(int modifiers) = 0;

protected:
    PasswordSheet(const QString& className, QSize size, QWidget* parent);

    // The controls on the panel are placed in window coordinates.
    void placeOnPanel(QWidget* control, const QRect& windowRect, int anchors);
    // index -1: a button outside the PB array.
    QPushButton* addButton(int index, const QString& caption, const QRect& rect, int anchors);
    QLineEdit* addPasswordField(const QString& name, const QRect& rect, int anchors);
    QLabel* addLabel(const QString& text, const QRect& rect, int anchors, Qt::Alignment alignment);
    QWidget* addCapsLockSign(const QRect& rect, int anchors);
    QCheckBox* addCheckBox(const QString& caption, const QRect& rect, int anchors);

    void addPadlockAndMessage(QPoint padlock, const QRect& message, const QString& text);
    void loadPadlock(int startFrame);
    // Shows the frames first..last, each held delayTime from just before it is drawn.
    void animatePadlock(int first, int last);
    // Return in a field: the main button when it can be pressed, else the field's text selected.
    void pressDefaultOrSelect(QLineEdit* field);
    // The filter common to every password field: answers true to swallow the key.
    bool filterKey(const QString& keyText);
    virtual bool fieldKeyDown(QLineEdit* field, const QString& keyText) = 0;
    virtual void fieldFocusChanged(QLineEdit* field, bool gotFocus)
    {
        Q_UNUSED(field);
        Q_UNUSED(gotFocus);
    }

    void startListening();
    void repaintMainWindow();
    void Event_EnableMenuItems();
    const QString& trail() const { return m_className; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildFrame();
    void lockCanvas_Paint(QPainter& g);
    void Event_Paint(QPainter& g);

    QString m_className;
    AnchoredArea* m_content;
    CarbonEvents* m_listener = nullptr;
};
