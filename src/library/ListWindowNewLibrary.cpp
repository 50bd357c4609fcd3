// Creating new, empty libraries.
#include "mainwindow/ListWindow.h"

#include "core/App.h"
#include "core/FailureNotice.h"
#include "core/MainModulePrefs.h"
#include "core/excetptionTracker.h"
#include "framework/FileCalls.h"
#include "framework/SaveDialog.h"
#include "framework/SpecialFolder.h"
#include "framework/Timer.h"
#include "library/LibraryLaunch.h"
#include "library/LibraryRegistration.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/MetalButton.h"

using namespace MainModule;

namespace {

constexpr double pressSeconds = 0.15;

// The item the user names for the new library, or nil when cancelled.
FolderItem askForNewLibrary()
{
    const FolderItem pictures = SpecialFolder::Desktop().parent().child(QStringLiteral("Pictures"));
    return SaveDialog::show({QStringLiteral("Create A New iPhoto Library"),
                             QStringLiteral("Choose a name and location for the new iPhoto Library."),
                             QStringLiteral("New iPhoto Library"), QStringLiteral("Create"),
                             App()->validFolder(pictures) ? pictures : FolderItem()});
}

// Where the new library goes: a folder not there yet, or with makeUnique the first
// free name beside an existing one. Nil when there is no such place.
FolderItem targetFor(const FolderItem& folder, bool makeUnique)
{
    if (!folder)
        return askForNewLibrary();
    if (!folder.exists())
        return folder;
    return makeUnique ? App()->uniqueFName(folder.name(), folder.parent()) : FolderItem();
}

} // namespace

// A new library is an empty folder: it is added to the list and launched, or
// registered for iPhoto and iPhoto started on it.
bool ListWindow::makeNewLibrary(const FolderItem& folder, bool addToList, bool makeUnique)
{
    try {
        const FolderItem target = targetFor(folder, makeUnique);
        if (!target)
            return false;
        const FileCalls::FailureWatch watch;
        const bool made = !target.exists();
        if (made && !target.createAsUserFolder()) {
            FailureNotice::show(this, QStringLiteral("create"), target.name(), watch.reason());
            return false;
        }
        if (!App()->validFolder(target))
            return false;
        if (!addToList) {
            const RegistrationOutcome outcome =
                LibraryRegistration::ofLibraryList(*LibraryList()).registerLibrary(target, iPhotoCreatorCode);
            if (!LibraryLaunch::tell(outcome)) {
                if (made)
                    target.remove();
                return false;
            }
            LaunchiPhoto(0);
            return true;
        }
        const bool remembered = supressTipEmptyFolder;
        supressTipEmptyFolder = true;
        const bool added = AddItem(target, true);
        supressTipEmptyFolder = remembered;
        // A refused folder launches nothing, and one made for it goes again; an
        // accepted one is launched once: now, or by the launcher timer once the
        // launch button is enabled.
        if (!added) {
            if (made)
                target.remove();
            return false;
        }
        if (SelectMB()->isEnabled() && !SelectMB()->disabled)
            SelectMB()->Push(pressSeconds);
        else
            launcher()->setMode(2);
        return true;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.makeNewLibrary"));
    }
}

// The library rows; the placeholder row of an empty list (no date) is none.
int ListWindow::libraryCount()
{
    try {
        const ListBox3* list = LibraryList();
        if (list->ListCount() == 1 && list->Cell(0, 1).isEmpty())
            return 0;
        return list->ListCount();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.libraryCount"));
    }
}
