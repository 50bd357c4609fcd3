#include "core/QuitRegistration.h"

#include "core/App.h"
#include "core/MainModuleLog.h"
#include "core/MainModulePrefs.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"

using namespace MainModule;

namespace {

FolderItem libraryOf(const FolderItem& listFolder, const QString& entryName)
{
    const FolderItem entry = listFolder.child(entryName);
    return entry ? App()->resolveAlias(entry, false) : FolderItem();
}

QString pathOf(const FolderItem& item)
{
    return item ? item.absolutePath() : QString();
}

void registerForBoth(LibraryRegistrar& registrar, const FolderItem& library)
{
    registrar.registerLibrary(library, iPhotoCreatorCode);
    registrar.registerLibrary(library, iMovieCreatorCode);
}

} // namespace

namespace QuitRegistration {

QList<LibraryRowRef> libraryRows()
{
    const ListBox3* list = ListWindow()->LibraryList();
    QList<LibraryRowRef> rows;
    for (int row = 0; row < list->ListCount(); ++row)
        rows.append({list->Cell(row, 0), list->Cell(row, 3)});
    return rows;
}

void replaceProtectedLibraries(const QList<LibraryRowRef>& rows, const FolderItem& listFolder,
                               LibraryRegistrar& registrar)
{
    if (ResetDefault)
        registerForBoth(registrar, FolderItem());
    const QString iPhotoPath = pathOf(registrar.currentLibrary(iPhotoCreatorCode));
    const QString iMoviePath = pathOf(registrar.currentLibrary(iMovieCreatorCode));
    for (const LibraryRowRef& row : rows) {
        if (row.passwordRecord.isEmpty())
            continue;
        const QString path = pathOf(libraryOf(listFolder, row.entryName));
        if (path.isEmpty())
            continue;
        if (path == iPhotoPath)
            registrar.registerLibrary(FolderItem(), iPhotoCreatorCode);
        if (path == iMoviePath)
            registrar.registerLibrary(FolderItem(), iMovieCreatorCode);
    }
}

void registerOnQuitLibrary(const QList<LibraryRowRef>& rows, const FolderItem& listFolder, LibraryRegistrar& registrar)
{
    if (!ResetDefault)
        return;
    for (const LibraryRowRef& row : rows) {
        const FolderItem entry = listFolder.child(row.entryName);
        if (!entry || entry.absolutePath() != registerOnQuitLib || !entry.exists())
            continue;
        const FolderItem library = App()->resolveAlias(entry, false);
        if (!library || !library.exists() || !row.passwordRecord.isEmpty())
            continue;
        registerForBoth(registrar, library);
        return;
    }
}

QString defaultLibraryEntry(const QList<LibraryRowRef>& rows, const FolderItem& listFolder,
                            const FolderItem& defaultLibrary)
{
    QString found;
    if (!defaultLibrary || !defaultLibrary.exists())
        return found;
    for (const LibraryRowRef& row : rows) {
        const FolderItem entry = listFolder.child(row.entryName);
        const FolderItem library = libraryOf(listFolder, row.entryName);
        if (!entry || !library || library.posixPath() != defaultLibrary.posixPath())
            continue;
        makeLogEntry(QStringLiteral("Setting RegOnQuitLib to Default Library."), 0);
        found = entry.absolutePath();
    }
    return found;
}

} // namespace QuitRegistration
