#pragma once

#include <QRect>
#include <optional>

class QWindow;

// Whether a window just shown is on the screen yet. The window manager maps a new
// window in its own time, and what is drawn into it before then is lost; where
// the event loop cannot run meanwhile, Qt never hears of the mapping either.
namespace WindowMapping {
// Waits, at most boundMs and without running the event loop, until the window is
// viewable; false when the bound passed first. True at once without X11.
bool waitUntilViewable(const QWindow& window, int boundMs);
// The window's client area where the X server has it now, in device pixels of the
// screen: the window manager's answer to a request, which the toolkit need not have
// heard of (a window manager that ignores a move may never say so). None without X11.
std::optional<QRect> clientArea(const QWindow& window);
}
