// The number of entries in a folder.
#include "mainwindow/ListWindow.h"

#include "core/excetptionTracker.h"
#include "library/LibraryRows.h"

// Counts the alias files of a folder as the list refresh sees them; -1 when the
// folder is nil, missing or no folder.
int ListWindow::aliasFilesInFolder(const FolderItem& folder)
{
    try {
        return folder.isNil() ? -1 : LibraryRows::entryCount(folder.posixPath());
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.aliasFilesInFolder"));
    }
}
