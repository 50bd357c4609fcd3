#pragma once

#include <QWidget>
#include <functional>

// Work that can wait until a window is drawn: it runs right after the window's first
// paint, once everything pending then has been handled (the frame is on the screen by
// then); for a window drawn already, once everything pending now has been handled. A
// window that is not shown has no paint to wait for: the work runs at once. Work whose
// window is gone first is dropped.
namespace OnceDrawn {
// Whether work for the window waits: it is shown.
bool waits(const QWidget* window);
void run(QWidget* window, std::function<void()> work);
}
