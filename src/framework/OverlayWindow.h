#pragma once

#include <QBackingStore>
#include <QImage>
#include <QPixmap>
#include <QWindow>

// A borderless window above the others that takes neither clicks nor the focus,
// for a short animation. Each picture is drawn and sent to the screen at once,
// without a turn of the event loop, so it is seen inside a span where events are
// held; an exposure later draws the last picture again. What is drawn before the
// window manager has put the window on the screen is lost (see WindowMapping).
// What lies under the window shows around the picture: where the desktop composes
// windows, through the window itself, which is translucent; where it does not, the
// screen under the window is read when the window is made and drawn as its ground
// (a translucent window there shows black). A screen that cannot be read leaves the
// window translucent.
class OverlayWindow : public QWindow {
public:
    enum class Ground { Translucent, ScreenRead };

    OverlayWindow(const QRect& geometry, Ground ground);

    void draw(const QImage& picture); // scaled to the whole window

protected:
    void exposeEvent(QExposeEvent* event) override;

private:
    void flush();

    QBackingStore m_store;
    QPixmap m_ground;
    QImage m_picture;
};
