#pragma once

#include "TestHome.h"
#include "WaitUntil.h"
#include "search/SearchLibraryList.h"

#include <QStringList>

#include <functional>

class LibSearchWindow;

// The main list as the search window sees it: its rows' folders, and a record of
// what the window asked of it. An add it accepts makes a new row.
class RecordingLibraryList : public SearchLibraryList {
public:
    QStringList entryFolders() override { return folders; }
    void addItem(const QString& folder) override
    {
        added.append(folder);
        if (acceptAdds)
            folders.append(folder);
    }
    void showRow(int row) override { shownRows.append(row); }
    void revealFolderItem(const QString& path) override { revealed.append(path); }

    QStringList folders;
    bool acceptAdds = true;
    QStringList added, revealed;
    QList<int> shownRows;
};

// A fresh $HOME with library folders made on demand, a recording main list and a
// new search window.
class SearchFixture : public TestHome {
protected:
    void SetUp() override;
    void TearDown() override;

    // A library folder (relative to $HOME) whose AlbumData.xml names this version.
    QString makeLibrary(const QString& relative, const QString& version = "8.0.1");
    // A folder below $HOME named by raw bytes (which need not be UTF-8), a library as
    // makeLibrary makes one when `albumData`; answers its full path. TearDown
    // removes what `topFolder` names, which the temporary $HOME cannot.
    QByteArray makeRawFolder(const QByteArray& topFolder, const QByteArray& below, bool albumData);
    // Runs the event loop for this long, before a check that something did not happen
    // (which has no condition to wait for).
    static void settle(int ms);
    // The window with these locations listed and the given rows ticked.
    class LibSearchWindow* windowWith(const QStringList& locations, const QList<int>& ticked);
    // Starts a search and waits until it is idle again.
    void searchAndWait();
    QStringList column(int list, int column) const; // list 0: locations, 1: results

    RecordingLibraryList* library = nullptr;
    class LibSearchWindow* window = nullptr;
    int beeps = 0;
    QStringList messages;

private:
    QList<QByteArray> rawFolders;
};
