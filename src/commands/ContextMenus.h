#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The main window's context menus as plain lists of item texts, built afresh at
// each opening from the state of that moment. A separator is the text "-". The
// command side matches the chosen item by its whole text, so these texts are the
// contract between the builders and the handlers.

namespace ContextMenus {

inline const QString separator = QStringLiteral("-");

// The heading menu of list column 0 or 1 with the current kind marked by "•" and the
// others behind two no-break spaces; empty when the current kind is none of the column's.
QStringList headerMenu(int column, int currentKind);

struct SortChoice {
    int column;
    int kind;
};
// The column and kind of an unmarked heading-menu item; nullopt for any other text
// (the marked current kind included).
std::optional<SortChoice> sortChoiceFor(const QString& item);

// The library menu for the selected row (none when !rowSelected).
struct LibraryRow {
    bool rowSelected = false;
    QString found;          // cell 1
    QString pictureCode;    // cell 2
    QString passwordRecord; // cell 3
    QString locked;         // cell 4
    bool isRegisterOnQuitRow = false;
};
struct LibraryMenuState {
    LibraryRow row;
    bool thumbNailMode = false;
    bool apertureFound = false; // asked only when the launch group offers more than iPhoto
    bool albumDataLoaded = false;
    int photoCount = 0;
    int unlockedProtected = 0; // lockedCount(false)
};
QStringList libraryMenu(const LibraryMenuState& s);
// True when the library menu of this row asks whether Aperture is found.
bool libraryMenuAsksForAperture(const LibraryRow& row);

// The information menu for a tree row whose album holds `albumPhotoCount` photos
// (-1 when the row has no album).
QStringList infoMenu(const QString& kindPhrase, int albumPhotoCount);

// The heading column of a context click at x in the library list's heading.
int headingColumnAt(int x, int column0Width);
constexpr int headingHeight = 18;

// ---- Sorting ----

// The sort settings of the library list that setLibrarySort changes.
struct SortSettings {
    int kinds[2] = {0, 0};      // librarySortMode
    int directions[2] = {0, 0}; // ColumnSortDirection: 0 none, 1 ascending, -1 descending
    int headingIndex = -1;
    int sortedColumn = -1;
    bool sortNow = false; // the rows are to be sorted
};
// Clamps the column and kind, stores the kind and falls back to the other column,
// or to no sort at all, when a column stops sorting.
void setLibrarySort(SortSettings& s, int column, int kind);

} // namespace ContextMenus
