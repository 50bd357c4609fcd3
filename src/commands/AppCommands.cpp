// The application object's part of the main window's commands.
#include "core/App.h"

// Replaced when the launch button is built.
void App::initLaunchButtonPics() {}
