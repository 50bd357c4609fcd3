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
// The screen under the window is taken as its ground when the window is made, so
// the animation looks the same with or without a compositor; where the screen
// cannot be read, the window is translucent instead.
class OverlayWindow : public QWindow {
public:
    explicit OverlayWindow(const QRect& geometry);

    void draw(const QImage& picture); // scaled to the whole window

protected:
    void exposeEvent(QExposeEvent* event) override;

private:
    void flush();

    QBackingStore m_store;
    QPixmap m_ground;
    QImage m_picture;
};
