#pragma once

#include "framework/Picture.h"

#include <QWidget>
#include <functional>

// A button drawn entirely from pictures, with an optional caption, that turns a
// click (or a push from code) into Action. The owner sets the pictures, the style
// and the caption, and handles the events by assigning the members named after
// them; an unassigned event is simply not raised. The pictures are shared: a mask
// drawn into one (MaskPic) stays with it for everyone who holds it.
class MetalButton : public QWidget {
public:
    explicit MetalButton(QWidget* parent = nullptr);

    // Fields, all public as the owners read and write them directly.
    PicturePtr upPic;     // off, at rest
    PicturePtr downPic;   // on, at rest
    int Transparency = 0; // kept for the owners; the button does not read it
    int buttonStyle = 0;  // 0 momentary, 1 toggle, 2 stay on
    bool value = false;
    QString Text;
    bool onButton = false; // pressed and the mouse inside
    PicturePtr MaskPic;
    bool disabled = false;
    PicturePtr upPicDisabled;
    qint64 lastClickTicks = 0;
    bool detectDoubleClick = false;
    PicturePtr downPicPressed;
    PicturePtr upPicPressed;
    PicturePtr downPicDisabled;

    // Events raised to the owner, in declaration order.
    std::function<void()> Action;
    std::function<bool(int x, int y)> MouseDown; // result not used
    std::function<void()> MouseUp;
    std::function<void(int x, int y)> MouseDrag;
    std::function<void(int x, int y)> DoubleClick;
    std::function<bool(QPainter& g)> Paint; // true: the owner drew the button
    std::function<void(bool)> set;

    // Presses the button from code as the user's click would: the on picture for
    // `seconds`, then the click. Like a click, it is ignored while the button is
    // disabled; the commands the user gives by a menu or a key press this way.
    void Push(double seconds);
    // The program's own press, for a change the program makes itself (a mode it
    // turns on, a state it restores): the same as Push, but it reaches Action
    // whatever the button's state, disabled, hidden or in an inactive window.
    void programPush(double seconds);
    // Erases and repaints the button at once.
    void doRefresh();
    // Raises `set` with `state`, nothing else.
    void doSet(bool state);

    // The picture the button shows in its present state (nullptr when unset).
    const PicturePtr& chosenPicture() const;
    // Caption placement for a canvas of `canvasSize`: baseline of the dark text.
    QPoint captionPosition(const QSize& canvasSize) const;
    QFont captionFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyStyle();
    void drag(int x, int y);
    void release(int x, int y);
    void drawCaption(QPainter& g);

    bool pressAccepted = false;
};
