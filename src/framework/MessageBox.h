#pragma once

#include <QString>
#include <functional>

// The framework's modal message box with one OK button. Tests (and start-up
// code that runs before any window) can put a hook in its place.
namespace MessageBox {
void show(const QString& text);
// An empty hook restores the real box. Answers the hook that was in place.
std::function<void(const QString&)> setHook(std::function<void(const QString&)> hook);
}
