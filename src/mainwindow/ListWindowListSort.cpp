// Sorting of the library list.
#include "mainwindow/ListWindow.h"

#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleUtilities.h"
#include "mainwindow/LibrarySortKeys.h"
#include "mainwindow/LibraryTargets.h"
#include "mainwindow/ListBox3.h"

#include <QCoreApplication>
#include <QHash>
#include <QTimer>

namespace {
// The keys of the sorts made in one turn of the event loop: each row's key is
// worked out once, so that every pair of rows is compared by the same keys (a
// consistent order) and a sort resolves each alias once, not at every comparison.
class TurnKeys {
public:
    template <class Make> LibrarySortKey key(const QString& id, Make make)
    {
        if (m_keys.isEmpty())
            QTimer::singleShot(0, QCoreApplication::instance(), [this] { m_keys.clear(); });
        const auto known = m_keys.constFind(id);
        return known != m_keys.cend() ? *known : *m_keys.insert(id, make());
    }

private:
    QHash<QString, LibrarySortKey> m_keys;
};

TurnKeys& turnKeys()
{
    static TurnKeys keys;
    return keys;
}

std::optional<LibraryFolderFacts> folderFacts(const QString& entryName)
{
    const LibraryTarget target = LibraryTargets::ofEntry(entryName);
    if (target.folder.isNil())
        return std::nullopt;
    return LibraryFolderFacts{target.folder.name(), target.volumeName, target.folder.modificationDate().date()};
}

LibrarySortKey rowKey(ListBox3* list, int row, int column, int kind)
{
    const QString entry = list->Cell(row, 0);
    const QString cellText = list->Cell(row, column);
    if (!LibrarySortKeys::needsFolder(column, kind))
        return column == 0 ? LibrarySortKeys::nameKey(kind, entry, std::nullopt)
                           : LibrarySortKeys::dateKey(kind, cellText, std::nullopt);
    const QString listFolder = App()->ListFolder.isNil() ? QString() : App()->ListFolder.posixPath();
    const QString id = QStringLiteral("%1/%2/%3/%4").arg(column).arg(kind).arg(listFolder, entry);
    return turnKeys().key(id, [&] {
        const auto facts = folderFacts(entry);
        return column == 0 ? LibrarySortKeys::nameKey(kind, entry, facts)
                           : LibrarySortKeys::dateKey(kind, cellText, facts);
    });
}
} // namespace

bool ListWindow::LibraryList_CompareRows(int row1, int row2, int column, int& result)
{
    if (column != 0 && column != 1)
        return false;
    ListBox3* list = LibraryList();
    const int kind = MainModule::librarySortMode.value(column, -1);
    result = LibrarySortKeys::compare(rowKey(list, row1, column, kind), rowKey(list, row2, column, kind),
                                      list->ColumnSortDirection(column));
    return true;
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
