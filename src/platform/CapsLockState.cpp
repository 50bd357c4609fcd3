#include "platform/CapsLockState.h"

#include "platform/ToolkitX11.h"

#include <QtGlobal>
#include <cstdlib>
#include <memory>
#include <optional>

#include <X11/XKBlib.h>

namespace {

// Where the application runs on X11, the toolkit's own connection answers: the Lock
// modifier of the keyboard's state, which a locked Caps Lock sets. A second connection
// would cost every start its own handshake with the server.
std::optional<bool> lockOnToolkitsConnection()
{
    xcb_connection_t* connection = ToolkitX11::connection();
    if (!connection)
        return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_query_pointer_cookie_t asked = xcb_query_pointer(connection, root);
    xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(connection, asked, nullptr);
    const bool on = reply && (reply->mask & XCB_MOD_MASK_LOCK);
    std::free(reply);
    return on;
}

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// Elsewhere (an X server beside another platform), one connection for the whole run,
// opened at the first question; none without X11.
Display* display()
{
    static const std::unique_ptr<Display, DisplayCloser> connection(
        qEnvironmentVariableIsEmpty("DISPLAY") ? nullptr : XOpenDisplay(nullptr));
    return connection.get();
}

} // namespace

bool CapsLockState::isOn()
{
    if (const std::optional<bool> on = lockOnToolkitsConnection())
        return *on;
    Display* connection = display();
    XkbStateRec state;
    if (!connection || XkbGetState(connection, XkbUseCoreKbd, &state) != Success)
        return false;
    return (state.locked_mods & LockMask) != 0;
}
