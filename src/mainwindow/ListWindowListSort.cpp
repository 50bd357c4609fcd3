// Sorting of the library list.
#include "mainwindow/ListWindow.h"

#include "core/MainModulePrefs.h"
#include "core/MainModuleUtilities.h"
#include "mainwindow/LibrarySortKeys.h"
#include "mainwindow/LibraryTargets.h"
#include "mainwindow/ListBox3.h"

namespace {
std::optional<LibraryFolderFacts> folderFacts(const QString& entryName, LibraryTargets::Volume volume)
{
    const LibraryTarget target = LibraryTargets::ofEntry(entryName, volume);
    if (target.folder.isNil())
        return std::nullopt;
    return LibraryFolderFacts{target.folder.name(), target.volumeName.value_or(QString()),
                              target.folder.modificationDate().date()};
}

LibrarySortKey rowKey(ListBox3* list, int row, int column, int kind)
{
    const QString entry = list->Cell(row, 0);
    const QString cellText = list->Cell(row, column);
    const auto volume = LibrarySortKeys::needsVolume(column, kind) ? LibraryTargets::Volume::Named
                                                                   : LibraryTargets::Volume::Unasked;
    const auto facts = LibrarySortKeys::needsFolder(column, kind) ? folderFacts(entry, volume) : std::nullopt;
    return column == 0 ? LibrarySortKeys::nameKey(kind, entry, facts) : LibrarySortKeys::dateKey(kind, cellText, facts);
}
} // namespace

// Each row's key is worked out once per sort, so that every pair of rows is compared
// by the same keys (a consistent order) and a sort resolves each alias once.
std::function<int(int, int)> ListWindow::LibraryList_SortOrder(int column)
{
    if (column != 0 && column != 1)
        return {};
    ListBox3* list = LibraryList();
    const int kind = MainModule::librarySortMode.value(column, -1);
    QList<LibrarySortKey> keys;
    keys.reserve(list->ListCount());
    for (int row = 0; row < list->ListCount(); ++row)
        keys.append(rowKey(list, row, column, kind));
    return [keys, direction = list->ColumnSortDirection(column)](int row1, int row2) {
        return LibrarySortKeys::compare(keys[row1], keys[row2], direction);
    };
}

// A press on a heading sorts by that column, ascending at first, and turns an
// unsorted column's sorting back on by name or date.
bool ListWindow::LibraryList_HeaderPressed(int column)
{
    ListBox3* list = LibraryList();
    if (list->ColumnSortDirection(column) == 0)
        list->setColumnSortDirection(column, 1);
    QList<int>& kinds = MainModule::librarySortMode;
    if (MainModule::isInRange(column, 0, int(kinds.size()) - 1) && kinds[column] == -1)
        kinds[column] = 0;
    return false;
}
