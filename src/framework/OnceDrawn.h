#pragma once

#include <QWidget>
#include <functional>

// Work that can wait until a window is first drawn: it runs right after that paint,
// once everything the paint brought has been handled (the frame is on the screen by
// then). A window that is drawn already, or not shown, has no first paint to wait
// for: the work runs at once. Work whose window is gone first is dropped.
namespace OnceDrawn {
// Whether the window is shown and its first paint is still to come.
bool isAwaited(const QWidget* window);
void run(QWidget* window, std::function<void()> work);
}
