#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// What the search window does with the main window's library list. The program
// uses the main window; tests put a recording list in its place.
class SearchLibraryList {
public:
    virtual ~SearchLibraryList() = default;

    // The library folder of each row in list order: the POSIX path its entry leads
    // to, found without mounting, or "" when it leads to no existing folder.
    virtual QStringList entryFolders() = 0;
    // The same folders for another thread: the rows are read now, on the main
    // thread; their entries are resolved when `folders` is called, on any thread.
    struct Snapshot {
        QStringList rows; // what the rows are now (two equal snapshots resolve alike)
        std::function<QStringList()> folders;
    };
    virtual Snapshot snapshot();
    // Adds a folder the way the list's own add does (its checks and messages).
    virtual void addItem(const QString& folder) = 0;
    // Brings the main window to the front with this row selected.
    virtual void showRow(int row) = 0;
    // Has the file manager reveal an existing item.
    virtual void revealFolderItem(const QString& path) = 0;

    static SearchLibraryList& instance();
    // Tests only; nullptr puts the main window's list back.
    static void setInstance(std::unique_ptr<SearchLibraryList> list);
};
