#pragma once

#include <exception>
#include <functional>

// The unhandled-exception report closes the main window before it shows the
// report. The main window's owner installs how that is done.
namespace AppExceptions {
void setMainWindowCloser(std::function<void()> closer);

// Reports an exception of the standard library that no caller handled, through
// App::UnhandledException and its quit like one of our own: std::bad_alloc as an
// OutOfMemoryException, any other as an exception of unknown kind. Its what()
// text is the report's stack.
void reportStandardException(const std::exception& e);
}
