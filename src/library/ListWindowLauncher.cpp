// Making a library launcher for a row of the list.
#include "mainwindow/ListWindow.h"

#include "core/App.h"
#include "core/FailureNotice.h"
#include "core/excetptionTracker.h"
#include "framework/Beep.h"
#include "framework/FileCalls.h"
#include "framework/SaveDialog.h"
#include "library/ChosenEntry.h"
#include "library/LibraryLauncher.h"
#include "library/LibraryRows.h"
#include "mainwindow/ListBox3.h"
#include "platform/Bundle.h"

namespace {

constexpr int passwordColumn = 3;

bool isFreeName(const QString& name, const FolderItem& folder, const QString& extension)
{
    const FolderItem free = App()->uniqueFName(name, folder, extension);
    return free && free.name() == name + QLatin1Char('.') + extension;
}

// The first of "<entry>", "<entry> 2", … that names neither an item "….app" nor
// a desktop entry "….desktop" in the folder; nil when the folder takes none.
FolderItem freeLauncherName(const QString& entryName, const FolderItem& folder)
{
    const QString bundle = QStringLiteral("app"), entry = QStringLiteral("desktop");
    if (!App()->uniqueFName(entryName, folder, bundle))
        return {};
    QString name = entryName;
    for (int n = 2; !isFreeName(name, folder, bundle) || !isFreeName(name, folder, entry); ++n)
        name = entryName + QLatin1Char(' ') + QString::number(n);
    return folder.child(name + QLatin1Char('.') + bundle);
}

// Where the user wants the launcher; nil when cancelled.
FolderItem askForLauncher(const QString& entryName, const FolderItem& folder)
{
    const FolderItem suggested = freeLauncherName(entryName, folder);
    return SaveDialog::show({QStringLiteral("Create a Library Launcher"),
                             QStringLiteral("Choose a name and location for your new Library Launcher"),
                             suggested ? suggested.name() : entryName + QStringLiteral(".app"), QStringLiteral("Save"),
                             folder});
}

} // namespace

// Every failure leaves nothing behind and gives one beep, or the warning dialog with
// the system's reason when a file could not be written; a cancelled dialog is silent.
void ListWindow::CreateLibraryLauncher(int row)
{
    try {
        const ListBox3* list = LibraryList();
        if (row < 0 || row >= list->ListCount())
            return Beep::beep();
        const QString entryName = list->Cell(row, 0);
        const FolderItem entry = App()->ListFolder ? App()->ListFolder.child(entryName) : FolderItem();
        LibraryLauncher::Parts parts{LibraryLauncher::launcherTemplate(), entry, {}};
        if (!entry || !entry.exists() || !entry.isAlias() || !parts.launcherTemplate
            || !parts.launcherTemplate.exists())
            return Beep::beep();
        const ChosenEntry library(*list, row);
        const FolderItem chosen = askForLauncher(entryName, launcherFolder);
        if (!chosen)
            return;
        launcherFolder = chosen.parent();
        row = library.findAgain(*LibraryList());
        if (row < 0)
            return;
        // An entry named like the thumbnail is another library's, and no picture.
        const QString thumbnail = LibraryRows::thumbnailName(entryName);
        if (thumbNailMode && !list->Cell(row, passwordColumn).isEmpty())
            parts.picture = LibraryLauncher::lockedLibraryPicture();
        else if (thumbNailMode && !LibraryRows::belongsToAnother(App()->ListFolder.posixPath(), thumbnail, entryName))
            parts.picture = App()->ListFolder.child(thumbnail);
        const FileCalls::FailureWatch watch;
        const std::optional<LibraryLauncher::Made> made = LibraryLauncher::make(parts, chosen);
        if (!made && watch.error() != 0)
            return FailureNotice::show(this, QStringLiteral("create a launcher for"), entryName, watch.reason());
        if (!made)
            return Beep::beep();
        // Its first start makes the launcher's icon from the picture; then it quits.
        if (made->pictured)
            Bundle::launch(made->launcher.posixPath(), {}, false);
        RevealFolderItem(made->entry ? made->entry : made->launcher);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.CreateLibraryLauncher"));
    }
}
