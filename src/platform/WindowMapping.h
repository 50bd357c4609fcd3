#pragma once

#include <QMargins>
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
// The window manager's frame round the window's client area, in device pixels; none
// without X11 or before the manager has framed the window.
std::optional<QMargins> frameExtents(const QWindow& window);
// The usable part of the desktop as the window manager keeps it, in device pixels; none
// without X11 or without a manager that says.
std::optional<QRect> workArea();
// Asks for the window's client area at `device`, the top-left in device pixels of the
// screen, at the size it has. A place the toolkit's pixels cannot name at a fractional
// scale (at 1.5, two device pixels in three) is reached so. Nothing without X11.
void moveClientArea(const QWindow& window, QPoint device);
}
