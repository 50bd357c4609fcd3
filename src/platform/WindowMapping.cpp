/*
 * Queries the X server on the toolkit's own connection for a window's map state, client-area
 * geometry and frame extents, and for the root's work area; it can also send a move request. Each
 * query blocks for its reply, and each reply is freed with std::free. Without an X11 connection,
 * or before the window has a native handle, each entry point gives its neutral answer: true, none,
 * or nothing done.
 */
#include "platform/WindowMapping.h"

#include "platform/ToolkitX11.h"

#include <QElapsedTimer>
#include <QThread>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Asked on the toolkit's own connection, so the request follows its map request, which
// may still wait in its buffer.
bool isViewable(xcb_connection_t* connection, xcb_window_t window)
{
    // A failed request gives a null reply, which counts as not viewable.
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    // With only-if-exists set, an atom no client has interned comes back as none instead of being
    // created.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, true, uint16_t(std::strlen(name)), name),
                              nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The 32-bit numbers of a window's property of the type CARDINAL; empty where it has none.
std::vector<uint32_t> cardinals(xcb_connection_t* connection, xcb_window_t window, const char* name)
{
    const xcb_atom_t property = atomNamed(connection, name);
    if (property == XCB_ATOM_NONE)
        return {};
    // At 4 numbers per work area this covers 256 desktops.
    constexpr uint32_t longest = 1024; // in 32-bit units: a work area for each of 256 desktops
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, false, window, property, XCB_ATOM_CARDINAL, 0, longest), nullptr);
    std::vector<uint32_t> values;
    if (reply && reply->format == 32) {
        const auto* first = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // The value length here is in bytes, hence the division by 4.
        values.assign(first, first + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

xcb_window_t rootWindow(xcb_connection_t* connection)
{
    // The root of the setup's first screen.
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

} // namespace

bool WindowMapping::waitUntilViewable(const QWindow& window, int boundMs)
{
    xcb_connection_t* connection = ToolkitX11::connection();
    if (!connection || !window.handle())
        return true;
    // Each pass is a full round trip and blocks the calling thread for 2 ms between tries.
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
    // The geometry's position is relative to the parent, which may be the manager's frame.
    // Translating the point (0, 0) to the root instead gives the client area's place on the
    // screen.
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

std::optional<QMargins> WindowMapping::frameExtents(const QWindow& window)
{
    xcb_connection_t* connection = ToolkitX11::connection();
    if (!connection || !window.handle())
        return std::nullopt;
    const std::vector<uint32_t> edges = cardinals(connection, xcb_window_t(window.winId()), "_NET_FRAME_EXTENTS");
    if (edges.size() != 4)
        return std::nullopt;
    // The property lists left, right, top, bottom, while QMargins takes left, top, right, bottom.
    return QMargins(int(edges[0]), int(edges[2]), int(edges[1]), int(edges[3])); // left, right, top, bottom there
}

std::optional<QRect> WindowMapping::workArea()
{
    xcb_connection_t* connection = ToolkitX11::connection();
    if (!connection)
        return std::nullopt;
    const xcb_window_t root = rootWindow(connection);
    const std::vector<uint32_t> areas = cardinals(connection, root, "_NET_WORKAREA");
    const std::vector<uint32_t> current = cardinals(connection, root, "_NET_CURRENT_DESKTOP");
    // With no current desktop property, desktop 0 is assumed. For desktop 2 the list needs at
    // least 12 numbers, and the area is read from the numbers at positions 8 to 11.
    const size_t desktop = current.empty() ? 0 : current.front();
    if (areas.size() < 4 * (desktop + 1))
        return std::nullopt;
    const uint32_t* area = &areas[4 * desktop];
    // The four numbers are x, y, width and height.
    return QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]));
}

void WindowMapping::moveClientArea(const QWindow& window, QPoint device)
{
    xcb_connection_t* connection = ToolkitX11::connection();
    if (!connection || !window.handle())
        return;
    // The toolkit asks the manager to take a window's place as its client area's (static
    // gravity), so a request names the client area's top-left.
    const uint32_t place[] = {uint32_t(device.x()), uint32_t(device.y())};
    xcb_configure_window(connection, xcb_window_t(window.winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    // Flushed so that the request leaves now rather than waiting in the toolkit's buffer.
    xcb_flush(connection);
}
