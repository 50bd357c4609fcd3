// The drawer's tree list: keys, mouse, focus, painting, selection and folders.
#include "libinfo/InfoDrawer.h"

#include "artwork/Artwork.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleUtilities.h"
#include "core/Menu.h"
#include "framework/KeyState.h"
#include "framework/Timer.h"
#include "libinfo/MainModuleAlbumData.h"
#include "mainwindow/LibraryListKeys.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "mainwindow/MetalButton.h"

#include <QPainter>

namespace {

// Clicks with y above this band are swallowed by InfoList_MouseDown, which returns true for them
// before touching focus or the context menu.
constexpr int headingBand = 18;

// Codes compared against the first character of the key string passed to InfoList_KeyDown.
enum Key : ushort {
    EnterKey = 3,
    TabKey = 9,
    ReturnKey = 13,
    LeftKey = 28,
    RightKey = 29,
    UpKey = 30,
    DownKey = 31,
    SpaceKey = 32
};

bool rowSelected(const ListBox3* list)
{
    // The upper bound is ListCount() - 1, so on an empty list the range is 0 .. -1 and ListIndex
    // cannot fall inside it.
    return MainModule::isInRange(list->ListIndex(), 0, list->ListCount() - 1);
}

// The albums whose "Parent" is the folder id, in list order.
QList<PlistDictionary> childAlbums(const PlistDictionary& root, int folderId)
{
    QList<PlistDictionary> children;
    const PlistArray albums = MainModule::CFArrayForKey(root, QStringLiteral("List of Albums"));
    // A nil array yields no children; entries that are not dictionaries, or whose Parent is
    // missing or not a number, are skipped.
    for (int i = 0; !albums.isNil() && i < albums.count(); ++i) {
        const PlistValue entry = albums.at(i);
        if (!entry.is(PlistKind::Dictionary))
            continue;
        const PlistValue parent = entry.toDictionary().value(QStringLiteral("Parent"));
        if (parent.is(PlistKind::Number) && parent.integerValue() == folderId)
            children.append(entry.toDictionary());
    }
    return children;
}

void storePosition(const ListBox3* list)
{
    // Records the selected row together with the current scroll position, so the list's state is
    // kept after each change, collapse or expansion.
    ListWindow()->storeInfoListRowData(list->ListIndex(), list->ScrollPosition());
}

} // namespace

void InfoDrawer::InfoList_Open()
{
    InfoList()->previousIndex = -1;
}

bool InfoDrawer::InfoList_KeyDown(const QString& key)
{
    ListBox3* list = InfoList();
    class ListWindow* window = ListWindow();
    // A disabled list or an empty key returns false without acting on the key.
    if (list->disabledNow || key.isEmpty())
        return false;
    const ushort code = key.at(0).unicode();
    // Tab moves focus to the library list and returns true, so it is neither appended to the
    // search string nor passed on.
    if (code == TabKey) {
        App()->libListHasFocus = true;
        window->LibraryList()->setFocus();
        window->UpdateMB()->doSet(true);
        return true;
    }
    // Right expands and Left collapses the selected row; with no row selected both are ignored.
    if (rowSelected(list) && (code == LeftKey || code == RightKey))
        list->setExpanded(list->ListIndex(), code == RightKey);
    // With the command key held, Up jumps to row 0 and Down to the last row.
    if ((code == UpKey || code == DownKey) && list->ListCount() > 0 && KeyState::commandKey())
        list->setListIndex(code == UpKey ? 0 : list->ListCount() - 1);
    // Return and Enter press the select button only when their preference is on and at least one
    // row is selected.
    if (list->SelCount() > 0
        && ((code == ReturnKey && MainModule::ReturnKeySelect) || (code == EnterKey && MainModule::EnterKeySelect)))
        window->SelectMB()->Push(0.15);
    // Space selects row 0 when nothing is selected, then scrolls the selected row into view.
    if (code == SpaceKey && list->ListCount() > 0) {
        if (list->ListIndex() < 0)
            list->setListIndex(0);
        list->setScrollPosition(list->ListIndex());
    }
    // Every key that reaches this point, arrows included, is appended to the search string and
    // restarts the type timer; after typing "a" then "b" the search is for "ab" and the first
    // matching first-column name is selected.
    window->TypeTimer()->setMode(1);
    window->searchString += key;
    QStringList names;
    for (int row = 0; row < list->ListCount(); ++row)
        names.append(list->Cell(row, 0));
    const int match = LibraryListKeys::firstMatch(names, window->searchString);
    if (match >= 0)
        list->setListIndex(match);
    // Returning false lets the list's own key handling run as well.
    return false;
}

void InfoDrawer::InfoList_DoubleClick()
{
    ListWindow()->SelectMB()->Push(0.15);
}

bool InfoDrawer::InfoList_MouseDown(int x, int y)
{
    if (y < headingBand)
        return true;
    ListBox3* list = InfoList();
    class ListWindow* window = ListWindow();
    // Clicking here takes focus from the library list, and the refresh button is updated to match.
    App()->libListHasFocus = false;
    window->UpdateMB()->doSet(true);
    if (!list->hasFocus)
        list->setFocus();
    // A contextual click stores its position and location 1, then starts the timer that shows the
    // menu later instead of at once.
    if (list->IsContextualClick()) {
        window->CMMx = x;
        window->CMMy = y;
        window->CMMLocation = 1;
        window->CMMTimer()->setMode(1);
    }
    return false;
}

void InfoDrawer::InfoList_GotFocus()
{
    class ListWindow* window = ListWindow();
    MetalButton* refresh = window->UpdateMB();
    // The pressed pictures below are both set to the chosen down picture.
    if (window->leopardLook) {
        refresh->upPic = refreshButton2L();
        refresh->downPic = refreshButtonDown2L();
        refresh->upPicDisabled = refreshButtonDisabled2L();
    } else {
        refresh->upPic = RefreshButton2();
        refresh->downPic = RefreshButton2down();
        refresh->upPicDisabled = RefreshButton2Disabled();
    }
    refresh->upPicPressed = refresh->downPic;
    refresh->downPicPressed = refresh->downPic;
    if (MainModule::HelpTags)
        refresh->setToolTip(QStringLiteral("Refresh the Library Info"));
    window->updateButtons();
    Menu()->updateEnabling();
    Refresh();
}

// Commands that act on the focused list act on the library list again.
void InfoDrawer::InfoList_LostFocus()
{
    ListWindow()->LastFocus = InfoList();
    // Repaints so the selected row is drawn with the gray highlight now that the list has no
    // focus.
    InfoList()->viewport()->update();
}

bool InfoDrawer::InfoList_CellBackgroundPaint(QPainter& g, int row, int)
{
    const ListBox3* list = InfoList();
    const QRect cell = g.clipBoundingRect().toAlignedRect();
    // Rows other than the selected one get the plain row ground; the selected one gets the
    // highlight picture with a blue top line when focused and a gray one when not.
    if (row != list->ListIndex()) {
        g.fillRect(cell, ListBox3::rowGround);
        return true;
    }
    const PicturePtr highlight = list->hasFocus ? RowHighlight() : RowHighlightGray();
    g.drawImage(cell, highlight->image(g));
    g.setPen(list->hasFocus ? QColor(61, 123, 218) : QColor(153, 153, 153));
    g.drawLine(0, 0, cell.width(), 0);
    return true;
}

bool InfoDrawer::InfoList_CellTextPaint(QPainter& g, int row, int column, int, int y)
{
    ListBox3* list = InfoList();
    g.setPen(row == list->ListIndex() ? Qt::white : Qt::black);
    g.drawText(2, y, list->Cell(row, column));
    class ListWindow* window = ListWindow();
    const int scroll = list->ScrollPosition();
    // Checked on every cell's text paint; row data is stored only when the scroll position differs
    // from the last stored one, not once per cell.
    if (scroll != window->previousInfoListScrollPosition) {
        window->storeInfoListRowData(list->ListIndex(), scroll);
        window->previousInfoListScrollPosition = scroll;
    }
    return true;
}

void InfoDrawer::InfoList_Change()
{
    class ListWindow* window = ListWindow();
    storePosition(InfoList());
    // In auto mode the info is not refreshed on selection change.
    if (!window->autoMode)
        window->RefreshInfo();
}

void InfoDrawer::InfoList_CollapseRow(int)
{
    storePosition(InfoList());
}

// Adds the rolls under Events, or the albums directly inside a folder, beneath the row.
void InfoDrawer::InfoList_ExpandRow(int row)
{
    ListBox3* list = InfoList();
    class ListWindow* window = ListWindow();
    const PlistDictionary& root = window->rootDictionary;
    // Column 1 holds the row's id: -100 expands into every roll dictionary, -101 and -102 add
    // nothing, and any other id adds the albums whose Parent equals it.
    const int id = list->Cell(row, 1).toInt();
    if (!root.isNil() && id == -100) {
        const PlistArray rolls = MainModule::CFArrayForKey(root, QStringLiteral("List of Rolls"));
        for (int i = 0; !rolls.isNil() && i < rolls.count(); ++i) {
            if (rolls.at(i).is(PlistKind::Dictionary))
                window->addAlbumItemRow(rolls.at(i).toDictionary(), -100);
        }
    } else if (!root.isNil() && id != -101 && id != -102) {
        for (const PlistDictionary& album : childAlbums(root, id))
            window->addAlbumItemRow(album, MainModule::intForKey(album, QStringLiteral("AlbumId")));
    }
    // Stored after the rows are added, so the recorded position reflects the expanded list.
    storePosition(list);
}
