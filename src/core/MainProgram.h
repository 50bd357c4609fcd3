#pragma once

#include <functional>

// The main program's whole run: the application object, the hand-over to an instance
// that runs already, the menu bar, the quit paths, the start-up and the event loop.
// `beforeStart` runs once the main window exists, just before the start-up (a
// benchmark watches the start through it). Answers the exit code.
int runMainProgram(int argc, char** argv, const std::function<void()>& beforeStart = {});
