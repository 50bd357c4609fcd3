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

std::optional<QRect> WindowMapping::clientArea(const QWindow& window)
{
    xcb_connection_t* connection = ToolkitX11::connection();
    if (!connection || !window.handle())
        return std::nullopt;
    const auto id = xcb_window_t(window.winId());
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    xcb_translate_coordinates_reply_t* origin =
        geometry
            ? xcb_translate_coordinates_reply(connection,
                                              xcb_translate_coordinates(connection, id, geometry->root, 0, 0), nullptr)
            : nullptr;
    std::optional<QRect> area;
    if (origin)
        area = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    std::free(origin);
    std::free(geometry);
    return area;
}
