#include "prefs/SavedPrefsStep.h"

#include "core/MainModulePrefs.h"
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

void run(SavedPrefsLibraries& libraries, const FolderItem& listFolder)
{
    const int row = libraries.currentRow();
    const FolderItem library = row != -1 ? libraries.currentLibrary() : FolderItem();
    if (library && library.exists())
        SavedIPhotoPrefs::restore(SavedIPhotoPrefs::savedCopy(listFolder, libraries.entryName(row)));
    const int rows = libraries.rowCount();
    for (int i = 0; i < rows; ++i)
        libraries.saveForRow(i);
}

SavedPrefsLibraries& mainWindowLibraries()
{
    static MainWindowLibraries libraries;
    return libraries;
}

} // namespace SavedPrefsStep
