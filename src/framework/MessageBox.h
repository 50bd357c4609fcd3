#pragma once

#include <QString>
#include <functional>

class QWidget;

// The framework's modal message box with one OK button. Tests (and start-up
// code that runs before any window) can put a hook in its place.
namespace MessageBox {
// Over `over` when given, so that a window kept on top does not hide it.
void show(const QString& text, QWidget* over = nullptr);
// An empty hook restores the real box. Answers the hook that was in place.
std::function<void(const QString&)> setHook(std::function<void(const QString&)> hook);
}
