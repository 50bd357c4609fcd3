#pragma once

#include <functional>

// The unhandled-exception report closes the main window before it shows the
// report. The main window's owner installs how that is done.
namespace AppExceptions {
void setMainWindowCloser(std::function<void()> closer);
}
