/*
 * Gives the search a default list backed by the main window's library list, and keeps the single
 * shared instance, which tests may replace. The main-window list reads row names on the calling
 * thread. It leaves alias resolution to the Snapshot's folders function.
 */
#include "search/SearchLibraryList.h"

#include "core/App.h"
#include "core/AppEvents.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"

namespace {

class MainWindowList : public SearchLibraryList {
public:
    // Resolves at once on the calling thread by running the snapshot's function right away.
    QStringList entryFolders() override { return snapshot().folders(); }

    // Resolving reads every entry's alias file, which takes long enough with many
    // entries that the search does it on its worker thread.
    Snapshot snapshot() override
    {
        QStringList names;
        const ListBox3* list = ListWindow()->LibraryList();
        for (int row = 0; row < list->ListCount(); ++row)
            names.append(list->Cell(row, 0));
        // The lambda captures the names and the list folder by value, so running it later never
        // reads the list widget.
        return {names, [names, listFolder = App()->ListFolder] {
                    QStringList folders;
                    for (const QString& name : names) {
                        const FolderItem entry = listFolder.child(name);
                        // A nil entry or an invalid folder gives "" rather than being skipped, so
                        // the result's indices stay aligned with the rows.
                        const FolderItem folder = entry.isNil() ? FolderItem() : App()->resolveAlias(entry, false);
                        folders.append(App()->validFolder(folder) ? folder.posixPath() : QString());
                    }
                    return folders;
                }};
    }

    void addItem(const QString& folder) override { ListWindow()->AddItem(FolderItem(folder), true); }

    void showRow(int row) override
    {
        showMainWindow();
        ListWindow()->LibraryList()->setListIndex(row);
    }

    void revealFolderItem(const QString& path) override { ListWindow()->RevealFolderItem(FolderItem(path)); }
};

// A function-local static, built lazily by instance(). After setInstance(nullptr), the next
// instance() call builds a MainWindowList again.
std::unique_ptr<SearchLibraryList>& current()
{
    static std::unique_ptr<SearchLibraryList> list;
    return list;
}

} // namespace

SearchLibraryList::Snapshot SearchLibraryList::snapshot()
{
    const QStringList folders = entryFolders();
    // The base version resolves now, on the calling thread; folders() then only returns the
    // captured copy.
    return {folders, [folders] { return folders; }};
}

SearchLibraryList& SearchLibraryList::instance()
{
    if (!current())
        current() = std::make_unique<MainWindowList>();
    return *current();
}

void SearchLibraryList::setInstance(std::unique_ptr<SearchLibraryList> list)
{
    current() = std::move(list);
}
