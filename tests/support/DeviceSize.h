#pragma once

#include <QGuiApplication>
#include <QSize>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

// The size of a shown window on the X server, in device pixels (an empty size off X).
inline QSize deviceSize(const QWidget& window)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return {};
    xcb_connection_t* c = x11->connection();
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> reply(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_window_t(window.winId())), nullptr), &std::free);
    return reply ? QSize(reply->width, reply->height) : QSize();
}

inline QString shownSize(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}
