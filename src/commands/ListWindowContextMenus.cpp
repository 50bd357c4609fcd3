// The library list's and the information list's context menus, and column sorting.
#include "mainwindow/ListWindow.h"

#include "commands/ContextMenus.h"
#include "commands/LaunchRules.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleUtilities.h"
#include "core/excetptionTracker.h"
#include "framework/Beep.h"
#include "libinfo/MainModuleAlbumData.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/MetalButton.h"
#include "mainwindow/SortHeading.h"

#include <QHeaderView>
#include <QMenu>
#include <QScopedValueRollback>

namespace {
// Length passed to each Push made by ListContentCM_Action.
constexpr double pushSeconds = 0.15;

// Rebuilds the menu from plain strings: any item equal to ContextMenus::separator becomes a
// separator, and every other item becomes an action whose text is matched again in
// ListContentCM_Action or ListHeaderCM_Action.
void fill(QMenu* menu, const QStringList& items)
{
    menu->clear();
    for (const QString& text : items) {
        if (text == ContextMenus::separator)
            menu->addSeparator();
        else
            menu->addAction(text);
    }
}

// Gathers the selected library row's cells for the menu builder; when no valid row is selected,
// only rowSelected is set (to false) and the other fields keep their defaults.
ContextMenus::LibraryRow libraryRow(class ListWindow& window)
{
    ListBox3* list = window.LibraryList();
    ContextMenus::LibraryRow r;
    const int row = list->ListIndex();
    r.rowSelected = MainModule::isInRange(row, 0, list->ListCount() - 1);
    if (r.rowSelected) {
        r.found = list->Cell(row, 1);
        r.pictureCode = window.pictureCode(row);
        r.passwordRecord = list->Cell(row, 3);
        r.locked = list->Cell(row, 4);
        // Marks the row kept in registerOnQuitIndex.
        r.isRegisterOnQuitRow = row == window.registerOnQuitIndex;
    }
    return r;
}
// The photo count of the album of an information-tree row: by name for libraries of
// major version 2, else by the album id in column 1; -1 when there is none.
int albumPhotoCount(const PlistDictionary& root, int majorVersion, ListBox3* info, int row)
{
    // QString::toInt gives 0 for a column 1 cell that is not a number.
    const PlistDictionary album = majorVersion == 2 ? MainModule::albumByName(root, info->Cell(row, 0))
                                                    : MainModule::albumForAlbumID(root, info->Cell(row, 1).toInt());
    // Any album not found gives -1 rather than a count.
    return album ? MainModule::intForKey(album, QStringLiteral("PhotoCount")) : -1;
}
} // namespace

void ListWindow::CMMTimer_Action()
{
    // CMMLocation 0 is the library list and 1 is the information list; any other value shows no
    // menu.
    if (CMMLocation == 0) {
        const QPoint at = LibraryList()->ContextualMenuPosition();
        // A click above headingHeight opens the header menu; the column is found from the click's
        // x and the width of section 0.
        if (CMMy < ContextMenus::headingHeight) {
            buildHeaderCM(ContextMenus::headingColumnAt(CMMx, LibraryList()->header()->sectionSize(0)));
            ListHeaderCM()->popup(at);
        } else {
            buildListCM(0);
            ListContentCM()->popup(at);
        }
    } else if (CMMLocation == 1 && MainModule::IL && MainModule::IL->ListIndex() >= 0) {
        buildListCM(1);
        ListContentCM()->popup(MainModule::IL->ContextualMenuPosition());
    }
}

void ListWindow::buildHeaderCM(int column)
{
    try {
        // A column with no stored sort kind is passed as -1.
        fill(ListHeaderCM(), ContextMenus::headerMenu(column, MainModule::librarySortMode.value(column, -1)));
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.buildHeaderCM");
    }
}

void ListWindow::buildListCM(int location)
{
    try {
        if (location == 0) {
            ContextMenus::LibraryMenuState s;
            s.row = libraryRow(*this);
            s.thumbNailMode = thumbNailMode;
            // The search is made only when the row's menu says it needs the result.
            if (ContextMenus::libraryMenuAsksForAperture(s.row))
                s.apertureFound = apertureFound();
            // Album data counts as loaded whenever rootDictionary is set.
            s.albumDataLoaded = bool(rootDictionary);
            s.photoCount = LDphotoCount;
            s.unlockedProtected = lockedCount(false);
            fill(ListContentCM(), ContextMenus::libraryMenu(s));
        } else if (location == 1) {
            ListBox3* info = MainModule::IL;
            // Relies on CMMTimer_Action having checked that the index is not negative.
            const int i = info->ListIndex();
            fill(ListContentCM(),
                 ContextMenus::infoMenu(info->Cell(i, 2), albumPhotoCount(rootDictionary, LDmajorVer, info, i)));
        }
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.buildListCM");
    }
}

void ListWindow::ListContentCM_Action(const QString& item)
{
    ListBox3* list = LibraryList();
    const int r = list->ListIndex();
    // Launches through the normal launch button press: the menu flag and the chosen modifier flags
    // are set for the length of the Push and are restored when it returns.
    const auto launchIn = [this](LaunchApp app) {
        QScopedValueRollback<bool> fromMenu(launchFromCM, true);
        const TargetFlags flags = flagsFor(app);
        QScopedValueRollback<bool> option(withOption, flags.option);
        QScopedValueRollback<bool> control(withControl, flags.control);
        QScopedValueRollback<bool> shift(withShift, flags.shift);
        SelectMB()->Push(pushSeconds);
    };
    // An item ending in a tab character picks a random thumbnail from the information list's
    // selected row.
    if (item.endsWith(QLatin1Char('\t'))) {
        setRandomThumbnail(MainModule::IL->ListIndex());
        return;
    }
    // The position in this list is cast to LaunchApp, so the order must follow that enum; the
    // third item, for example, becomes LaunchApp(2).
    static const QStringList openItems{QStringLiteral("Open With iPhoto"), QStringLiteral("Open With iMovie"),
                                       QStringLiteral("Open With iDVD"), QStringLiteral("Open With iWeb"),
                                       QStringLiteral("Open With Aperture")};
    // indexOf gives -1 for any other item, which falls through to the text tests below.
    if (const int app = int(openItems.indexOf(item)); app >= 0) {
        launchIn(LaunchApp(app));
    } else if (item == QLatin1String("Reveal In Finder")) {
        revealInFinder(r);
    } else if (item == QLatin1String("Delete Library From List")) {
        DeleteLibrary(r);
    } else if (item == QLatin1String("Help with missing Library...")) {
        const FolderItem alias = App()->ListFolder.child(list->Cell(r, 0));
        // Help is offered only when an entry for the row's name exists in the list folder.
        if (alias)
            helpWithMissingLibrary(alias);
    } else if (item == QLatin1String("Rename Library In List")) {
        renameLibrary(r);
    } else if (item == QLatin1String("Create Library Launcher...")) {
        CreateLibraryLauncher(r);
    } else if (item == QLatin1String("Add An Existing Library To The Library List...")) {
        // Pressing the Add button runs the same path as clicking it, including its option-key
        // check.
        AddMB()->Push(pushSeconds);
    } else if (item == QLatin1String("Create A New Library...")) {
        _FileCreateNew_Action(); // the same command as File > Create A New Library...
    } else if (item == QLatin1String("Select In iPhoto")) {
        showAlbumInIPhoto(MainModule::IL->ListIndex());
    } else if (item == QLatin1String("Hide Thumbnails") || item == QLatin1String("Show Thumbnails")) {
        ThumbsMB()->Push(pushSeconds);
    } else if (item == QLatin1String("Delete Thumbnail")) {
        deleteThumbnail(r, true);
    } else if (item == QLatin1String("Replace Thumbnail...") || item == QLatin1String("Add A Thumbnail...")) {
        setThumbnail(r, FolderItem());
    } else if (item == QLatin1String("Random Thumbnail From This Library")) {
        // A tree without events has its whole-library row at 0.
        const int m = masterInfoListRow();
        // With no whole-library row, the item only beeps.
        if (m >= 0)
            setRandomThumbnail(m);
        else
            Beep::beep();
    } else if (item == QLatin1String("Lock Library...") || item == QLatin1String("Lock Library")
               || item == QLatin1String("Unlock Library...")) {
        LockMB()->Push(pushSeconds);
    } else if (item == QLatin1String("Reset Password...")) {
        resetPassword();
    } else if (item == QLatin1String("Remove Password...") || item == QLatin1String("Remove Password")) {
        deletePassword();
    } else if (item == QLatin1String("Lock All Unlocked Libraries")) {
        // -1 locks every unlocked library, while the row index locks those that match that row.
        lockMultipleLibraries(-1);
    } else if (item == QLatin1String("Lock All Matching Libraries")) {
        lockMultipleLibraries(r);
    }
}

// Items that are not sort choices are ignored.
void ListWindow::ListHeaderCM_Action(const QString& item)
{
    if (const auto choice = ContextMenus::sortChoiceFor(item))
        setLibrarySort(choice->column, choice->kind);
}

// The current kind and direction of both sortable columns, the heading and the sorted column are
// copied into SortSettings; ContextMenus::setLibrarySort changes them, and the results are written
// back to the prefs and the list.
void ListWindow::setLibrarySort(int column, int kind)
{
    try {
        ListBox3* list = LibraryList();
        ContextMenus::SortSettings s;
        for (int c = 0; c < 2; ++c) {
            s.kinds[c] = MainModule::librarySortMode.value(c, -1);
            s.directions[c] = list->ColumnSortDirection(c);
        }
        s.headingIndex = SortHeading::of(list);
        s.sortedColumn = list->SortedColumn();
        ContextMenus::setLibrarySort(s, column, kind);
        // Both columns' kinds are replaced together, even when only one of them changed.
        MainModule::librarySortMode = {s.kinds[0], s.kinds[1]};
        for (int c = 0; c < 2; ++c)
            list->setColumnSortDirection(c, s.directions[c]);
        list->setSortedColumn(s.sortedColumn);
        // The list is sorted only when the settings ask for it, but the heading is always shown
        // again.
        if (s.sortNow)
            list->Sort();
        SortHeading::show(list, s.headingIndex);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.setLibrarySort");
    }
}
