#pragma once

#include "libinfo/PlistValue.h"

#include <QString>
#include <functional>
#include <optional>

// The library's album totals by type, as the drawer's statistics text reads them.
struct AlbumTypeCounts {
    int album = 0; // "Regular" and "Published"
    int subscribed = 0;
    int published = 0;
    int book = 0;
    int folder = 0;
    int smartAlbum = 0;
    int slideShow = 0;
    int specialRoll = 0;
    int specialMonth = 0;
    int selectedEventAlbum = 0;
    int shelf = 0;       // "Shelf" and "Flagged"
    int unknownRoll = 0; // any other type
    int event = 0;       // nothing is counted into it

    // Counts one album of type (compared ignoring case).
    void add(const QString& albumType);
    // Every album of the root's "List of Albums" once, by type, whatever the tree
    // shows open: the library's own album and untyped albums are not counted; in a
    // library of majorVersion 2 the type follows from the album's name.
    static AlbumTypeCounts ofLibrary(const PlistDictionary& root, int majorVersion);
};

// What the statistics text describes: the selected tree row and the library.
struct StatisticsRow {
    int id = 0;     // the row's id (column 1)
    int index = -1; // the selected row; -1 none
    int rowCount = 0;
    QString name; // the row's display name (column 0)
};

struct Statistics {
    QString text;                     // every line ends in "\n"
    std::optional<int> selectedCount; // the row's count, when the version reports one
};

// The statistics text of a tree row. fitLine shortens the slide show's song line
// to the drawer's width.
Statistics buildStatistics(const PlistDictionary& root, int majorVersion, const StatisticsRow& row,
                           const AlbumTypeCounts& counts, int libraryPhotoCount,
                           const std::function<QString(const QString&)>& fitLine);

// A count as the drawer prints it: grouped by "," in threes, zero as "0".
QString groupedCount(qint64 count);

// The drawer's text with no library selected: the whole list's totals.
QString overviewText(int libraries, int emptyFolders, int locked, int unlocked);
