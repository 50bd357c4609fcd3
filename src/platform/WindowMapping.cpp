#include "platform/WindowMapping.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// Asked on Qt's own connection, so the request follows Qt's map request, which may
// still wait in its buffer.
bool isViewable(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

} // namespace

bool WindowMapping::waitUntilViewable(const QWindow& window, int boundMs)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Other platforms (offscreen among them) may answer for X11 without a connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection() || !window.handle())
        return true;
    constexpr int pollMs = 2;
    QElapsedTimer waited;
    waited.start();
    while (!isViewable(x11->connection(), xcb_window_t(window.winId()))) {
        if (waited.elapsed() >= boundMs)
            return false;
        QThread::msleep(pollMs);
    }
    return true;
}
