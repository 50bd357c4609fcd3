/*
 * Shows pictures in a frameless window that paints through its own backing store, with no widget.
 * draw keeps the picture and flush paints it at once, and an exposure repaints the kept picture.
 * The ground is grabbed from the screen once, in the constructor, before the window is shown. When
 * no ground was grabbed, the window asks for an alpha channel instead.
 */
#include "framework/OverlayWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

QPixmap screenUnder(const QRect& geometry)
{
    QScreen* screen = QGuiApplication::screenAt(geometry.center());
    if (!screen)
        return {};
    // grabWindow with window 0 takes coordinates relative to the screen, so the rectangle is moved
    // by the screen's origin.
    const QRect area = geometry.translated(-screen->geometry().topLeft());
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
}

} // namespace

OverlayWindow::OverlayWindow(const QRect& geometry, Ground ground)
    : m_store(this), m_ground(ground == Ground::ScreenRead ? screenUnder(geometry) : QPixmap())
{
    // Kept from the window manager: one that frames or shadows windows of no title (as weston's does for
    // Xwayland) would draw a square round the cloud.
    setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool | Qt::WindowTransparentForInput
             | Qt::WindowDoesNotAcceptFocus | Qt::BypassWindowManagerHint);
    // A format takes effect only before the platform window is made, so it is set here in the
    // constructor.
    if (m_ground.isNull()) {
        QSurfaceFormat translucent = format();
        translucent.setAlphaBufferSize(8);
        setFormat(translucent);
    }
    setGeometry(geometry);
}

void OverlayWindow::draw(const QImage& picture)
{
    m_picture = picture;
    flush();
}

void OverlayWindow::exposeEvent(QExposeEvent*)
{
    // An expose event also arrives when the window stops being exposed, and then nothing is
    // painted.
    if (isExposed())
        flush();
}

void OverlayWindow::flush()
{
    const QRect whole(QPoint(), size());
    m_store.resize(whole.size());
    m_store.beginPaint(whole);
    QPainter painter(m_store.paintDevice());
    // Source mode replaces every pixel, alpha included, so nothing of the previous frame shows
    // through a transparent fill.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (m_ground.isNull())
        painter.fillRect(whole, Qt::transparent);
    else
        painter.drawPixmap(whole, m_ground);
    // The picture is then blended by its own alpha over the ground, and smooth filtering softens
    // its scaling to the window's size.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(whole, m_picture);
    painter.end();
    m_store.endPaint();
    m_store.flush(whole);
}
