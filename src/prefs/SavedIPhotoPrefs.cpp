/*
 * Puts iPhoto's preferences file back from the copy saved beside the current library, then saves a
 * copy for every listed library. Library queries go through SavedPrefsLibraries, whose main-window
 * form reads the ListWindow.
 */
#include "prefs/SavedIPhotoPrefs.h"

#include "core/MainModulePrefs.h"
#include "framework/AtomicFile.h"
#include "framework/SpecialFolder.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"

namespace {

class MainWindowLibraries : public SavedPrefsLibraries {
public:
    int currentRow() override { return ListWindow()->GetCurrentLibraryIndex(MainModule::iPhotoCreatorCode); }
    FolderItem currentLibrary() override { return ListWindow()->GetCurrentLibrary(MainModule::iPhotoCreatorCode); }
    int rowCount() override { return ListWindow()->LibraryList()->ListCount(); }
    QString entryName(int row) override { return ListWindow()->LibraryList()->Cell(row, 0); }
    void saveForRow(int row) override { ListWindow()->saveIPhotoPrefsForLibraryAtIndex(row, false); }
};

// Logs the reason, hands it back when the caller asked for it, and answers false so callers can
// return it directly.
bool fail(QString* error, const QString& why)
{
    qWarning("%s", qUtf8Printable(why));
    if (error)
        *error = why;
    return false;
}

} // namespace

namespace SavedIPhotoPrefs {

bool restore(const FolderItem& savedCopy, const QString& prefsFile, QString* error)
{
    // The whole saved copy is read first; an unreadable copy leaves the preferences file
    // untouched.
    const std::optional<QByteArray> bytes = savedCopy.readAll();
    if (!bytes)
        return fail(error, QStringLiteral("%1 could not be read").arg(savedCopy.posixPath()));
    return AtomicFile::write(prefsFile, *bytes, error);
}

void run(SavedPrefsLibraries& libraries, const FolderItem& listFolder, const QString& prefsFile)
{
    const int row = libraries.currentRow();
    // Row -1 means iPhoto has no current library, and then no restore is tried.
    const FolderItem library = row != -1 ? libraries.currentLibrary() : FolderItem();
    if (library && library.exists()) {
        // The saved copy is the entry's name plus ".plist" inside the list folder.
        const FolderItem savedCopy = listFolder.child(libraries.entryName(row) + QStringLiteral(".plist"));
        if (savedCopy && savedCopy.exists())
            restore(savedCopy, prefsFile);
    }
    const int rows = libraries.rowCount();
    // Saving covers every row whether or not the restore happened.
    for (int i = 0; i < rows; ++i)
        libraries.saveForRow(i);
}

SavedPrefsLibraries& mainWindowLibraries()
{
    static MainWindowLibraries libraries;
    return libraries;
}

QString iPhotoPrefsFile()
{
    return SpecialFolder::Preferences().child(QStringLiteral("com.apple.iPhoto.plist")).posixPath();
}

} // namespace SavedIPhotoPrefs
