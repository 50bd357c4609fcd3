#pragma once

#include <QStringList>

// The items a program's command line names, read once the application has taken
// its own options out of the arguments.
namespace CommandLineItems {

// The items named by `count` arguments, by their bytes, made absolute against the
// current folder; a relative one is left out, with a warning, when that folder is
// unknown.
QStringList paths(int count, const char* const* arguments);

} // namespace CommandLineItems
