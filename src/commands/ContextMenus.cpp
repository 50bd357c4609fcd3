/*
 * Builds context menus as plain string lists in which separator entries mark dividers. Header
 * menus prefix the current sort with a bullet and every other item with two no-break spaces;
 * sortChoiceFor maps a chosen item back through that prefix. libraryMenu assembles its groups from
 * the row's state. setLibrarySort updates SortSettings and falls back to the other column when a
 * column's sort is cleared.
 */
#include "commands/ContextMenus.h"

#include "core/MainModulePrefs.h"

#include <QtGlobal>

namespace ContextMenus {

namespace {
const QChar bullet(0x2022);
// sortChoiceFor only recognises items carrying this prefix, so choosing the bulleted current item
// resolves to nothing.
const QString unmarked = QString(2, QChar(0x00A0));

struct HeaderItem {
    int column;
    int kind;
    QString name;
};

const QList<HeaderItem>& headerItems()
{
    // sortChoiceFor returns the first entry whose text matches. Without the trailing no-break
    // space, column 1's "No Sort" would always resolve to column 0.
    static const QList<HeaderItem> items = {
        {0, 0, QStringLiteral("Library Name")},
        {0, 1, QStringLiteral("Actual Folder Name")},
        {0, 2, QStringLiteral("Volume, Library Name")},
        {0, 3, QStringLiteral("Volume, Actual Folder Name")},
        {0, -1, QStringLiteral("No Sort")},
        {1, 0, QStringLiteral("Date")},
        {1, 1, QStringLiteral("Group By Month")},
        // Column 1's "No Sort" differs from column 0's by its trailing no-break space.
        {1, -1, QStringLiteral("No Sort") + QChar(0x00A0)},
    };
    return items;
}

bool isFound(const LibraryRow& r)
{
    // A found value of "n/a" marks a library that is missing.
    return r.found != QLatin1String("n/a");
}
bool isEmptyFolder(const LibraryRow& r)
{
    return r.pictureCode == QLatin1String("1");
}
bool isLocked(const LibraryRow& r)
{
    return MainModule::bVal(r.locked);
}

void launchGroup(QStringList& m, const LibraryMenuState& s)
{
    // The first open item is always offered. The next three need a non-empty folder, and the fifth
    // also needs s.apertureFound.
    m << QStringLiteral("Open With iPhoto");
    if (!isEmptyFolder(s.row)) {
        m << QStringLiteral("Open With iMovie") << QStringLiteral("Open With iDVD") << QStringLiteral("Open With iWeb");
        if (s.apertureFound)
            m << QStringLiteral("Open With Aperture");
    }
    m << separator;
}

void thumbnailGroup(QStringList& m, const LibraryMenuState& s)
{
    if (!s.thumbNailMode) {
        m << QStringLiteral("Show Thumbnails");
        return;
    }
    m << QStringLiteral("Hide Thumbnails");
    if (!s.row.rowSelected || isLocked(s.row))
        return;
    // Random thumbnails are offered only once album data is loaded and the library has at least
    // one photo.
    const bool random = s.albumDataLoaded && s.photoCount > 0;
    // toInt gives 0 for non-numeric codes, so such rows fall into the add branch.
    if (s.row.pictureCode.toInt() > 2) {
        m << QStringLiteral("Replace Thumbnail...");
        if (random)
            m << QStringLiteral("Random Thumbnail From This Library");
        m << QStringLiteral("Delete Thumbnail");
    } else if (isFound(s.row) && !isEmptyFolder(s.row)) {
        m << QStringLiteral("Add A Thumbnail...");
        if (random)
            m << QStringLiteral("Random Thumbnail From This Library");
    }
}

// A row is in one of three states: no password record, protected and unlocked, or locked. Lock-all
// items appear only when more than one protected library is unlocked. The locked branch omits the
// matching-libraries item.
void passwordGroup(QStringList& m, const LibraryMenuState& s)
{
    const bool manyUnlocked = s.unlockedProtected > 1;
    if (s.row.passwordRecord.isEmpty()) {
        if (!s.row.isRegisterOnQuitRow)
            m << separator << QStringLiteral("Lock Library...");
    } else if (!isLocked(s.row)) {
        m << separator << QStringLiteral("Lock Library") << QStringLiteral("Reset Password...")
          << QStringLiteral("Remove Password");
        if (manyUnlocked)
            m << separator << QStringLiteral("Lock All Unlocked Libraries")
              << QStringLiteral("Lock All Matching Libraries");
    } else {
        m << separator << QStringLiteral("Unlock Library...") << QStringLiteral("Reset Password...")
          << QStringLiteral("Remove Password...");
        if (manyUnlocked)
            m << separator << QStringLiteral("Lock All Unlocked Libraries");
    }
}
} // namespace

// A column/kind pair not in the table gives an empty menu; for example, headerMenu(1, 3) is empty
// because column 1 only has kinds 0, 1 and -1. Otherwise the column's items come in table order,
// with exactly one of them bulleted.
QStringList headerMenu(int column, int currentKind)
{
    QStringList items;
    bool known = false;
    for (const HeaderItem& item : headerItems())
        known = known || (item.column == column && item.kind == currentKind);
    if (!known)
        return items;
    for (const HeaderItem& item : headerItems()) {
        if (item.column == column)
            items << (item.kind == currentKind ? QString(bullet) : unmarked) + item.name;
    }
    return items;
}

std::optional<SortChoice> sortChoiceFor(const QString& item)
{
    for (const HeaderItem& h : headerItems()) {
        if (item == unmarked + h.name)
            return SortChoice{h.column, h.kind};
    }
    return std::nullopt;
}

// Matches the condition under which launchGroup reaches its apertureFound check, so the caller
// knows whether that state is needed.
bool libraryMenuAsksForAperture(const LibraryRow& row)
{
    return row.rowSelected && isFound(row) && !isEmptyFolder(row);
}

QStringList libraryMenu(const LibraryMenuState& s)
{
    QStringList m;
    if (s.row.rowSelected && isFound(s.row))
        launchGroup(m, s);
    if (s.row.rowSelected) {
        m << (isFound(s.row) ? QStringLiteral("Reveal In Finder") : QStringLiteral("Help with missing Library..."))
          << separator << QStringLiteral("Delete Library From List") << QStringLiteral("Rename Library In List")
          << QStringLiteral("Create Library Launcher...") << separator;
    }
    m << QStringLiteral("Create A New Library...") << QStringLiteral("Add An Existing Library To The Library List...")
      << separator;
    thumbnailGroup(m, s);
    if (s.row.rowSelected && isFound(s.row) && !isEmptyFolder(s.row))
        passwordGroup(m, s);
    return m;
}

QStringList infoMenu(const QString& kindPhrase, int albumPhotoCount)
{
    QStringList m{QStringLiteral("Select In iPhoto")};
    // The trailing tab marks the item for the command side, whatever the phrase is.
    if (albumPhotoCount > 0)
        m << separator << QStringLiteral("Random Thumbnail From ") + kindPhrase + QChar('\t');
    return m;
}

int headingColumnAt(int x, int column0Width)
{
    // An x exactly equal to the width still counts as column 0.
    return x <= column0Width ? 0 : 1;
}

void setLibrarySort(SortSettings& s, int column, int kind)
{
    // Out-of-range columns are clamped; for example, 5 becomes 1. Column -1 clears both columns.
    column = qBound(-1, column, 1);
    if (column == -1) {
        s.directions[0] = s.directions[1] = 0;
        s.headingIndex = s.sortedColumn = -1;
        s.kinds[0] = s.kinds[1] = -1;
        return;
    }
    // Column 0 accepts kinds up to 3 and column 1 up to 1, so kind 7 on column 1 becomes 1.
    kind = qBound(-1, kind, column == 0 ? 3 : 1);
    s.kinds[column] = kind;
    if (kind != -1) {
        s.headingIndex = s.sortedColumn = column;
        if (s.directions[column] == 0)
            s.directions[column] = 1;
        s.sortNow = true;
        return;
    }
    // Clearing a column passes the sort to the other column if that column still has a kind, and
    // otherwise clears everything. The recursion stops after one more call, because that call
    // either has a kind other than -1 or is given column -1.
    s.directions[column] = 0;
    const int other = 1 - column;
    if (s.kinds[other] != -1)
        setLibrarySort(s, other, s.kinds[other]);
    else
        setLibrarySort(s, -1, 0);
}

} // namespace ContextMenus
