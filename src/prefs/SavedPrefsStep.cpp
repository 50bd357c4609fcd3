/*
 * Carries out the saved-preferences step: it restores iPhoto's preferences from the current
 * library's saved copy, then saves a copy for each listed library. The result is a message for the
 * user, or empty.
 */
#include "prefs/SavedPrefsStep.h"

#include "core/MainModulePrefs.h"
#include "framework/FileName.h"
#include "library/SavedIPhotoPrefs.h"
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

} // namespace

namespace SavedPrefsStep {

QString run(SavedPrefsLibraries& libraries, const FolderItem& listFolder)
{
    const int row = libraries.currentRow();
    const FolderItem library = row != -1 ? libraries.currentLibrary() : FolderItem();
    QString failure;
    if (library && library.exists()) {
        const QString entry = libraries.entryName(row);
        QString why;
        // A message is built only when the restore fails and gives a reason. A failure with an
        // empty reason yields no message.
        if (!SavedIPhotoPrefs::restore(SavedIPhotoPrefs::savedCopy(listFolder, entry), &why) && !why.isEmpty())
            failure =
                QStringLiteral("iPhoto's preferences \"%1\" could not be replaced by those saved with \"%2\": %3.")
                    .arg(FileName::shown(SavedIPhotoPrefs::iPhotoPrefsFile().posixPath()), FileName::shown(entry), why);
    }
    const int rows = libraries.rowCount();
    // Saving runs for all rows even after a failed restore.
    for (int i = 0; i < rows; ++i)
        libraries.saveForRow(i);
    return failure;
}

SavedPrefsLibraries& mainWindowLibraries()
{
    static MainWindowLibraries libraries;
    return libraries;
}

} // namespace SavedPrefsStep
