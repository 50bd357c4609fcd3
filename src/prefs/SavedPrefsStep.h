#pragma once

#include "framework/FolderItem.h"

#include <QString>

// What the saved-preferences step asks of the library list.
class SavedPrefsLibraries {
public:
    virtual ~SavedPrefsLibraries() = default;
    virtual int currentRow() = 0;            // the row of iPhoto's library now, -1 for none
    virtual FolderItem currentLibrary() = 0; // iPhoto's library now, nil for none
    virtual int rowCount() = 0;
    virtual QString entryName(int row) = 0;
    virtual void saveForRow(int row) = 0; // saves iPhoto's preferences unless saved already
};

// The step that runs when "Save iPhoto's Prefs with each Library" has just been
// turned on: iPhoto gets back the saved preferences of its current library, then
// every listed library without a saved copy gets one.
namespace SavedPrefsStep {

// Answers what the user is told when the saved preferences could not be put back
// (iPhoto's file is then as it was), "" otherwise.
QString run(SavedPrefsLibraries& libraries, const FolderItem& listFolder);

// The library list of the main window.
SavedPrefsLibraries& mainWindowLibraries();

} // namespace SavedPrefsStep
