#pragma once

#include <xcb/xcb.h>

// The toolkit's own connection to the X server, where the application runs on X11;
// nullptr on any other platform (offscreen among them, which may answer for X11
// without a connection). A request on it follows those the toolkit has sent.
namespace ToolkitX11 {
xcb_connection_t* connection();
}
