/*
 * Tells whether windows are composited by asking the X server over the toolkit's own xcb
 * connection, or, when there is none, by the platform's name. Each X helper makes one request and
 * waits for its reply, then frees that reply; a null reply counts as "no".
 */
#include "platform/Compositing.h"

#include "platform/ToolkitX11.h"

#include <QByteArray>
#include <QGuiApplication>
#include <cstdlib>

namespace {

bool hasExtension(xcb_connection_t* connection, const QByteArray& name)
{
    xcb_query_extension_reply_t* reply =
        xcb_query_extension_reply(connection, xcb_query_extension(connection, uint16_t(name.size()), name.constData()),
                                  nullptr);
    const bool present = reply && reply->present;
    std::free(reply);
    return present;
}

bool selectionHasOwner(xcb_connection_t* connection, const QByteArray& name)
{
    // only_if_exists is true, so the question never creates the atom on the server.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, true, uint16_t(name.size()), name.constData()),
                              nullptr);
    const xcb_atom_t selection = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(atom);
    if (selection == XCB_ATOM_NONE) // never named on this server, so never owned
        return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
}

// Any of the server's screens: the program's windows may open on each.
bool compositingManagerRuns(xcb_connection_t* connection)
{
    // With two screens, _NET_WM_CM_S0 and then _NET_WM_CM_S1 are asked, stopping at the first
    // owned selection.
    const int screens = xcb_setup_roots_length(xcb_get_setup(connection));
    for (int screen = 0; screen < screens; ++screen) {
        if (selectionHasOwner(connection, "_NET_WM_CM_S" + QByteArray::number(screen)))
            return true;
    }
    return false;
}

} // namespace

bool Compositing::isActive()
{
    if (xcb_connection_t* connection = ToolkitX11::connection())
        return hasExtension(connection, "XWAYLAND") || compositingManagerRuns(connection);
    // With no X connection, "wayland" and any name beginning with it count as composited.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
