#pragma once

#include <QString>
#include <functional>

class QWidget;

// The framework's modal message box with one OK button, its text shown as plain text,
// never narrower than the window manager needs to show its title whole. Tests (and
// start-up code that runs before any window) can put a hook in its place.
namespace MessageBox {
// Over `over` when given, so that a window kept on top does not hide it.
void show(const QString& text, QWidget* over = nullptr);
// The width a window needs for its title bar to hold this title and the window's
// buttons: the text in the bold application font, and room for four buttons.
int titleWidth(const QString& title);
// An empty hook restores the real box. Answers the hook that was in place.
std::function<void(const QString&)> setHook(std::function<void(const QString&)> hook);
}
