#pragma once

#include "framework/FolderItem.h"

// The user's standard folders on this platform. Each answers the folder whether or
// not it exists yet.
namespace SpecialFolder {
FolderItem UserHome();         // $HOME
FolderItem Preferences();      // ~/Library/Preferences
FolderItem Pictures();         // ~/Pictures
FolderItem Desktop();          // ~/Desktop
FolderItem Applications();     // /Applications
FolderItem UserApplications(); // ~/Applications
}
