#pragma once

// Whether the desktop composes its windows, so that what lies under a translucent
// window shows through it. On X11 the desktop says so itself: a compositing manager
// owns the selection _NET_WM_CM_Sn of a screen it composes. Under Xwayland every
// window is composed by the Wayland compositor, whose X window manager owns that
// selection too; a newer Xwayland also names itself by its XWAYLAND extension. A
// Wayland platform composes; any other (offscreen) does not.
// Asked afresh at each call: a compositor may start or end while the program runs.
namespace Compositing {
bool isActive();
}
