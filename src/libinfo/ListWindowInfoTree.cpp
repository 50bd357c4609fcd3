// The main window's information tree: its rows, its counts and its saved position.
#include "mainwindow/ListWindow.h"

#include "artwork/Artwork.h"
#include "core/App.h"
#include "core/AppQuit.h"
#include "core/FailureNotice.h"
#include "core/MainModuleLog.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleUtilities.h"
#include "core/excetptionTracker.h"
#include "framework/Beep.h"
#include "framework/FileCalls.h"
#include "framework/ResourceFork.h"
#include "framework/RuntimeException.h"
#include "libinfo/InfoDrawer.h"
#include "libinfo/InfoPosition.h"
#include "libinfo/InfoRowKinds.h"
#include "libinfo/InfoStatistics.h"
#include "libinfo/MainModuleAlbumData.h"
#include "library/LibraryLaunch.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/MetalButton.h"

#include <QFontMetrics>
#include <QLabel>
#include <QSet>
#include <algorithm>

namespace {

using MainModule::IL;
using MainModule::intForKey;
using MainModule::isInRange;
using MainModule::stringForKey;

constexpr int positionColumn = 6;
constexpr int eventsId = -100, facesId = -101, placesId = -102;

bool is(const QString& text, const char* name)
{
    return text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// An empty stored position reads as "0;0".
bool samePosition(const QString& one, const QString& other)
{
    const auto normal = [](const QString& text) { return text.isEmpty() ? QStringLiteral("0;0") : text; };
    return normal(one) == normal(other);
}

// The saved position of the selected library row; "0;0" for none or a damaged one.
InfoPosition savedPosition(const ListBox3* libraries)
{
    const int row = libraries->ListIndex();
    if (!isInRange(row, 0, libraries->ListCount() - 1))
        return {};
    return InfoPosition::parse(libraries->Cell(row, positionColumn)).value_or(InfoPosition{});
}

// The entries whose position could not be written, told on the status line until
// one is written again: the write is tried at every activation change.
QSet<QString>& positionFailures()
{
    static QSet<QString> entries;
    return entries;
}

// The row keeps the position last read or written, so the entry is tried again
// while its position differs. Each failure goes to the warning log; the status
// line tells it once, and never at quit.
void tellPositionFailure(class ListWindow* window, const QString& entry, const QString& reason, bool quitting)
{
    const QString text = FailureNotice::text(QStringLiteral("save the drawer's position for"), entry, reason);
    qWarning("%s", qUtf8Printable(text));
    if (quitting || positionFailures().contains(entry))
        return;
    positionFailures().insert(entry);
    LibraryLaunch::showStatus(*window, text);
}

void setRowLook(ListBox3* tree, int row, const InfoRowKind& kind)
{
    kind.picture->drawIntoMask(*kind.mask);
    tree->setRowPicture(row, kind.picture->image(tree->devicePixelRatio()));
    tree->setCell(row, 2, kind.phrase);
}

// Adds one special row (Events, Faces, Places) with its look and id.
void insertSpecialRow(ListBox3* tree, int at, const QString& name, int id, PicturePtr picture, PicturePtr mask,
                      const QString& phrase, bool folder)
{
    if (folder)
        tree->AddFolder(name);
    else
        tree->InsertRow(std::min(at, tree->ListCount()), name, 0);
    const int row = tree->LastIndex();
    setRowLook(tree, row, {std::move(picture), std::move(mask), phrase});
    tree->setCell(row, 1, QString::number(id));
}

// Faces and Places follow the first top-level album and its open rows, or the
// Events row and its open rows when the library has no album.
void insertFacesAndPlaces(ListBox3* tree, int firstAlbumRow, int major)
{
    int at = firstAlbumRow >= 0 ? firstAlbumRow + 1 : 1;
    while (at < tree->ListCount() && tree->RowDepth(at) > 0)
        ++at;
    insertSpecialRow(tree, at, QStringLiteral("Faces"), facesId, v8FacesIcon(), v8FacesIconMask(),
                     QStringLiteral("Faces"), false);
    insertSpecialRow(tree, at + 1, QStringLiteral("Places"), placesId, major == 8 ? v8PlacesIcon() : v9PlacesIcon(),
                     major == 8 ? v8PlacesIconMask() : v9PlacesIconMask(), QStringLiteral("Places"), false);
}

// Selects the saved row (row 0 when it is past the last) under the build's hold,
// which ends then, and scrolls as saved, within the tree; the selection stores
// nothing and describes nothing yet.
void restorePosition(class ListWindow* window, ListBox3* tree, const InfoPosition& saved, Hold::Holder& building)
{
    const int row = isInRange(saved.index, 0, tree->ListCount() - 1) ? saved.index : 0;
    if (tree->ListCount() > 0)
        tree->setListIndex(row);
    building.release();
    tree->setScrollPosition(std::clamp(saved.scroll, 0, std::max(0, tree->ListCount() - 1)));
    window->storeInfoListRowData(tree->ListIndex(), tree->ScrollPosition());
}

void addCounts(class ListWindow* window, const AlbumTypeCounts& counts)
{
    window->LDalbumCount += counts.album;
    window->LDsubscribedCount += counts.subscribed;
    window->LDpublishedCount += counts.published;
    window->LDbookCount += counts.book;
    window->LDfolderCount += counts.folder;
    window->LDsmartAlbumCount += counts.smartAlbum;
    window->LDslideShowCount += counts.slideShow;
    window->LDspecialRollCount += counts.specialRoll;
    window->LDspecialMonthCount += counts.specialMonth;
    window->LDselectedEventAlbumCount += counts.selectedEventAlbum;
    window->LDshelfCount += counts.shelf;
    window->LDunknownRollCount += counts.unknownRoll;
}

// Folders opened from the saved position since the tree was built, so that a
// folder listed inside itself, or an id used twice, opens once.
QSet<int> openedFolders;

// Adds one album row of the type's look beneath the row being expanded, or at the
// top level; a folder with albums inside becomes a folder row, opened at once when
// the saved position lists it open.
void addInfoRow(class ListWindow* window, const QString& name, int id, const QString& type, InfoRowLevel level)
{
    const std::optional<InfoRowKind> kind = infoRowKind(type, window->LDmajorVer, level);
    if (!kind)
        return;
    ListBox3* tree = IL;
    const QString idText = QString::number(id);
    const bool folder = is(type, "Folder")
                     && MainModule::albumTypeCountForFolder(window->rootDictionary, id, QString(), false) > 0;
    if (!folder) {
        tree->AddRow(name);
        const int row = tree->LastIndex();
        setRowLook(tree, row, *kind);
        tree->setCell(row, 1, idText);
        return;
    }
    tree->setHierarchical(true);
    tree->AddFolder(name);
    const int row = tree->LastIndex();
    tree->setCell(row, 1, idText);
    setRowLook(tree, row, *kind);
    if (savedPosition(window->LibraryList()).isExpanded(id) && !openedFolders.contains(id)) {
        openedFolders.insert(id);
        tree->setExpanded(row, true);
    }
}

} // namespace

void ListWindow::resetCounts()
{
    try {
        LDalbumCount = LDsubscribedCount = LDpublishedCount = LDbookCount = LDfolderCount = 0;
        LDsmartAlbumCount = LDslideShowCount = LDspecialRollCount = LDspecialMonthCount = 0;
        LDselectedEventAlbumCount = LDshelfCount = LDunknownRollCount = LDeventCount = 0;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.resetCounts");
    }
}

void ListWindow::updateCounts(const QString& albumType)
{
    try {
        AlbumTypeCounts one;
        one.add(albumType);
        addCounts(this, one);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.updateCounts");
    }
}

QString ListWindow::buildInfoString(int id)
{
    try {
        const ListBox3* tree = IL;
        StatisticsRow row;
        row.id = id;
        row.index = tree->ListIndex();
        row.rowCount = tree->ListCount();
        if (isInRange(row.index, 0, row.rowCount - 1))
            row.name = tree->Cell(row.index, 0);
        AlbumTypeCounts counts;
        counts.album = LDalbumCount;
        counts.smartAlbum = LDsmartAlbumCount;
        counts.folder = LDfolderCount;
        counts.book = LDbookCount;
        counts.slideShow = LDslideShowCount;
        const QLabel* text = InfoDrawer()->InfoST();
        const QFontMetrics metrics(InfoMB()->font());
        const auto fitLine = [&](const QString& line) {
            return MainModule::ellipsisString(line, text->width() - 5, false, metrics);
        };
        const Statistics statistics = buildStatistics(rootDictionary, LDmajorVer, row, counts, LDphotoCount, fitLine);
        if (statistics.selectedCount)
            selectedAlbumPhotoCount = *statistics.selectedCount;
        return statistics.text;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.buildInfoString");
    }
}

void ListWindow::loadInfoList()
{
    try {
        MainModule::makeLogEntry(QStringLiteral("Enter LoadInfoList"), 1);
        ListBox3* tree = IL;
        resetCounts();
        openedFolders.clear();
        if (rootDictionary.isNil()) {
            LDAppVersion = QStringLiteral("Unknown");
            MainModule::makeLogEntry(QStringLiteral("Exit LoadInfoList"), -1);
            return;
        }
        const InfoPosition saved = savedPosition(LibraryList());
        LDAppVersion = libraryVersionText(stringForKey(rootDictionary, QStringLiteral("Application Version")));
        LDmajorVer = majorVersionOf(LDAppVersion);
        // Totals count every album once by its type, whatever folders are open.
        addCounts(this, AlbumTypeCounts::ofLibrary(rootDictionary, LDmajorVer));

        Hold::Holder building(tree->disableChange);
        if (LDmajorVer >= 7) {
            tree->setHierarchical(true);
            insertSpecialRow(tree, 0, QStringLiteral("Events"), eventsId, v7EventsIcon(), v7EventsIconMask(),
                             QStringLiteral("This Event"), true);
            if (saved.isExpanded(eventsId)) {
                tree->setExpanded(0, true);
                if (MainModule::CFArrayForKey(rootDictionary, QStringLiteral("List of Rolls")).isNil())
                    Beep::beep();
            }
        }
        const PlistArray albums = MainModule::CFArrayForKey(rootDictionary, QStringLiteral("List of Albums"));
        LDalbumItemCount = albums.isNil() ? 0 : albums.count();
        int firstAlbumRow = -1;
        for (int i = 0; i < LDalbumItemCount; ++i) {
            const PlistValue entry = albums.at(i);
            if (!entry.is(PlistKind::Dictionary) || entry.toDictionary().hasKey(QStringLiteral("Parent")))
                continue;
            const int before = tree->ListCount();
            addAlbumItemRow(entry.toDictionary());
            if (firstAlbumRow < 0 && tree->ListCount() > before)
                firstAlbumRow = before;
        }
        if (LDmajorVer >= 8)
            insertFacesAndPlaces(tree, firstAlbumRow, LDmajorVer);
        restorePosition(this, tree, savedPosition(LibraryList()), building);
        MainModule::makeLogEntry(QStringLiteral("Exit LoadInfoList"), -1);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.loadInfoList");
    }
}

void ListWindow::addAlbumItemRow(const PlistDictionary& album)
{
    try {
        if (album.isNil())
            return;
        ListBox3* tree = IL;
        const QString name = stringForKey(album, QStringLiteral("AlbumName"));
        int id = intForKey(album, QStringLiteral("AlbumId"));
        QString type = QStringLiteral("Master");
        if (LDmajorVer == 2) {
            id = is(name, "Photo Library") ? 100 : is(name, "Last Import") ? 101 : tree->ListCount() + 99;
            if (is(name, "Last Import"))
                type = QStringLiteral("Special Roll");
            else if (!is(name, "Photo Library"))
                type = QStringLiteral("Regular");
        } else if (!album.hasKey(QStringLiteral("Master")) && album.hasKey(QStringLiteral("Album Type"))) {
            type = stringForKey(album, QStringLiteral("Album Type"));
        }
        if (is(type, "Master") && album.hasKey(QStringLiteral("Master")))
            LDphotoCount = intForKey(album, QStringLiteral("PhotoCount"));
        addInfoRow(this, name, id, type, InfoRowLevel::TopLevel);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.addAlbumItemRow (dict)");
    }
}

void ListWindow::addAlbumItemRow(const PlistDictionary& album, int id)
{
    try {
        QString type = QStringLiteral("Master");
        QString nameKey = QStringLiteral("AlbumName");
        if (album.hasKey(QStringLiteral("Album Type"))) {
            type = stringForKey(album, QStringLiteral("Album Type"));
        } else if (album.hasKey(QStringLiteral("RollID"))) {
            type = QStringLiteral("Event");
            nameKey = QStringLiteral("RollName");
        } else if (album.hasKey(QStringLiteral("Master"))) {
            LDphotoCount = intForKey(album, QStringLiteral("PhotoCount"));
        }
        addInfoRow(this, stringForKey(album, nameKey), id, type, InfoRowLevel::Child);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.addAlbumItemRow (dict, int)");
    }
}

void ListWindow::storeInfoListRowData(int selectedRow, int scrollPosition)
{
    try {
        const ListBox3* tree = IL;
        ListBox3* libraries = LibraryList();
        const int library = libraries->ListIndex();
        if (!tree || !isInRange(selectedRow, 0, tree->ListCount() - 1)
            || !isInRange(library, 0, libraries->ListCount() - 1))
            return;
        InfoPosition position{selectedRow, scrollPosition, {}};
        for (int row = 0; row < tree->ListCount(); ++row) {
            if (tree->Expanded(row))
                position.expandedIds.append(tree->Cell(row, 1));
        }
        libraries->setCell(library, positionColumn, position.text());
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.storeInfoListRowData");
    }
}

void ListWindow::saveInfoListRowData(bool clear)
{
    try {
        // The quit's pass empties the positions; the closing window's deactivation
        // after it must not write them back. Without a loaded album dictionary
        // nothing is written at all.
        if ((!clear && (App()->QuittingNow || quitInProgress())) || rootDictionary.isNil())
            return;
        ListBox3* libraries = LibraryList();
        if (IL)
            storeInfoListRowData(IL->ListIndex(), IL->ScrollPosition());
        for (int row = 0; row < libraries->ListCount(); ++row) {
            // Only a position that differs from the one last read or written for the
            // entry is written: a quit touches no other entry's file. The quit's pass
            // empties them all, so what was stored tells first.
            const QString stored = libraries->CellTag(row, positionColumn).toString();
            if (clear && samePosition(QString(), stored))
                continue;
            const QString position = libraries->Cell(row, positionColumn);
            if (position.isEmpty())
                continue;
            const QString wanted = clear ? QString() : position;
            if (samePosition(wanted, stored))
                continue;
            const FolderItem entry = App()->ListFolder.isNil() ? FolderItem()
                                                               : App()->ListFolder.child(libraries->Cell(row, 0));
            if (entry.isNil() || !entry.exists() || !entry.isAlias())
                continue;
            const std::unique_ptr<ResourceFork> fork = entry.openResourceFork();
            if (!fork)
                continue;
            const FileCalls::FailureWatch watch;
            if (fork->addResource(wanted.toLatin1(), QStringLiteral("ShvK"), 1502,
                                  QStringLiteral("Info List Row Data"))) {
                libraries->setCellTag(row, positionColumn, wanted);
                positionFailures().remove(entry.name());
            } else {
                tellPositionFailure(this, entry.name(), watch.reason().isEmpty() ? fork->lastError() : watch.reason(),
                                    clear);
            }
        }
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.saveInfoListRowData");
    }
}

int ListWindow::masterInfoListRow()
{
    const ListBox3* tree = IL;
    for (int row = 0; tree && row < tree->ListCount(); ++row) {
        const QString name = tree->Cell(row, 0);
        if (is(name, "Photos") || is(name, "Library"))
            return row;
    }
    return -1;
}
