#pragma once

#include <QStringList>
#include <functional>

// The items a command line names, read from the arguments the application leaves.
using CommandLineItemPaths = QStringList (*)(int count, const char* const* arguments);

// The main program's whole run: the application object, the hand-over to an instance
// that runs already, the menu bar, the quit paths, the start-up and the event loop.
// `itemPaths` reads the items of the command line once the application has taken its
// own options out. `beforeStart` runs once the main window exists, just before the
// start-up (a benchmark watches the start through it). Answers the exit code.
int runMainProgram(int argc, char** argv, CommandLineItemPaths itemPaths,
                   const std::function<void()>& beforeStart = {});
