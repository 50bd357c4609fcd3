#pragma once

#include "framework/FolderItem.h"

#include <QString>
#include <functional>

// The framework's Save dialog: the user names a new item and picks the folder it
// goes into. Only folders are listed. Tests (and callers that must not wait for a
// click) can put a hook in its place.
namespace SaveDialog {

struct Options {
    QString title;
    QString prompt;           // shown above the file list
    QString suggestedName;    // offered escaped (FileName::shown); kept, it is answered by its bytes
    QString actionCaption;    // the caption of the accepting button
    FolderItem initialFolder; // nil: the dialog's own choice
};

// The chosen item (which may not exist yet), or nil when cancelled.
FolderItem show(const Options& options);

// An empty hook restores the real dialog. Answers the hook that was in place.
std::function<FolderItem(const Options&)> setHook(std::function<FolderItem(const Options&)> hook);

}
