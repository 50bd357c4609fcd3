#include "framework/OverlayWindow.h"

#include <QPainter>

OverlayWindow::OverlayWindow(const QRect& geometry) : m_store(this)
{
    setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool | Qt::WindowTransparentForInput
             | Qt::WindowDoesNotAcceptFocus);
    QSurfaceFormat translucent = format();
    translucent.setAlphaBufferSize(8);
    setFormat(translucent);
    setGeometry(geometry);
}

void OverlayWindow::draw(const QImage& picture)
{
    m_picture = picture;
    flush();
}

void OverlayWindow::exposeEvent(QExposeEvent*)
{
    if (isExposed())
        flush();
}

void OverlayWindow::flush()
{
    const QRect whole(QPoint(), size());
    m_store.resize(whole.size());
    m_store.beginPaint(whole);
    QPainter painter(m_store.paintDevice());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(whole, Qt::transparent);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(whole, m_picture);
    painter.end();
    m_store.endPaint();
    m_store.flush(whole);
}
