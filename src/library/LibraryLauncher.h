#pragma once

#include "framework/FolderItem.h"

#include <optional>

// A library launcher: a copy of the launcher application made for one library.
// Its Contents/Resources holds "Library", a copy of the library's entry (the alias
// file with its sidecar, password record included), and optionally
// "thumbIcon.jpg", from which the launcher makes its icon at its first start.
namespace LibraryLauncher {

// The launcher application in the program's own bundle, and the picture for a
// protected library beside it. Nil when the program runs outside a bundle.
FolderItem launcherTemplate();
FolderItem lockedLibraryPicture();

struct Parts {
    FolderItem launcherTemplate;
    FolderItem entry;   // the alias file in the list folder
    FolderItem picture; // nil, or a picture that may be missing: no icon then
};

struct Made {
    FolderItem launcher;
    FolderItem entry;      // its desktop entry beside it; nil when its path can have none
    bool pictured = false; // "thumbIcon.jpg" was placed
};

// Builds the launcher at destination, "<Name>.app", with its desktop entry
// "<Name>.desktop" beside it. It is built under a fresh hidden name in the
// destination's folder and takes its name only once it is complete; an item
// already there is replaced only then, together with its entry. An entry there
// without an item of the launcher's name fails the call. On failure everything this
// call made is removed and nothing else is touched.
std::optional<Made> make(const Parts& parts, const FolderItem& destination);

}
