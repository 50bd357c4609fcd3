#include "platform/WindowMapping.h"

#include "platform/ToolkitX11.h"

#include <QElapsedTimer>
#include <QThread>
#include <QWindow>
#include <cstdlib>

namespace {

// Asked on the toolkit's own connection, so the request follows its map request, which
// may still wait in its buffer.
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
    xcb_connection_t* connection = ToolkitX11::connection();
    if (!connection || !window.handle())
        return true;
    constexpr int pollMs = 2;
    QElapsedTimer waited;
    waited.start();
    while (!isViewable(connection, xcb_window_t(window.winId()))) {
        if (waited.elapsed() >= boundMs)
            return false;
        QThread::msleep(pollMs);
    }
    return true;
}
