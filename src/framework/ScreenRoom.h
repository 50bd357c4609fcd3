#pragma once

#include <functional>

class QWidget;

// The room a window has on the desktop (WindowPlacement::room) changes with the screen
// it is on: a window that fits itself to that room is told when it may have changed.
namespace ScreenRoom {

// Calls `changed` whenever `window` (a top-level widget) has come onto another screen or
// the usable part of its screen changed, from the window's first show on, while the
// window lives.
void follow(QWidget* window, std::function<void()> changed);

} // namespace ScreenRoom
