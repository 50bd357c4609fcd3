// Mouse, focus and selection of the library list.
#include "mainwindow/ListWindow.h"

#include "artwork/Artwork.h"
#include "core/App.h"
#include "core/FileTypes.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleUtilities.h"
#include "core/Menu.h"
#include "framework/KeyState.h"
#include "framework/Timer.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/MetalButton.h"

namespace {
// The band of the list's heading, in list coordinates.
constexpr int headingBand = 18;

const char* const acceptedPictureTypes[] = {"image/gif",       "image/jpeg",   "image/jpeg2000", "image/pict",
                                            "image/png",       "image/x-tiff", "image/x-sgi",    "image/x-bmp",
                                            "image/photoshop", "image/pdf"};
} // namespace

void ListWindow::LibraryList_Open()
{
    ListBox3* list = LibraryList();
    // -100 differs from every index, "no row" too, so the first report raises Change.
    list->previousIndex = -100;
    // Any file is taken through "AnyFile"; the picture types the table knows are
    // declared as well ("image/x-bmp" is not in it).
    list->AcceptFileDrop(FileTypes::pAnyFile.name);
    for (const char* type : acceptedPictureTypes)
        if (FileTypes::byName(QString::fromLatin1(type)))
            list->AcceptFileDrop(QString::fromLatin1(type));
    list->disabledMessage = {QStringLiteral("Drag iPhoto Libraries or"), QStringLiteral("empty folders here")};
    list->setColumnResizable(0, true);
    list->setColumnResizable(1, false);
    list->setColumnResizable(2, false);
}

bool ListWindow::LibraryList_MouseDown(int x, int y)
{
    App()->libListHasFocus = true;
    UpdateMB()->doSet(true);
    if (EditMode)
        return false;
    ListBox3* list = LibraryList();
    if (!list->hasFocus)
        list->setFocus();
    const bool onHeading = y < headingBand;
    if (onHeading)
        headerClicked = true;
    if (!list->IsContextualClick())
        return false;
    CMMx = x;
    CMMy = y;
    CMMLocation = 0;
    CMMTimer()->setMode(1);
    // A context click on a row lets the list select that row first; one on the
    // heading must not also count as a press of the heading.
    return onHeading;
}

void ListWindow::LibraryList_GotFocus()
{
    MetalButton* refresh = UpdateMB();
    if (leopardLook) {
        refresh->upPic = refreshButtonL();
        refresh->downPic = refreshButtonDownL();
        refresh->upPicDisabled = refreshButtonDisabledL();
    } else {
        refresh->upPic = RefreshButton();
        refresh->downPic = RefreshButtondown();
        refresh->upPicDisabled = RefreshButtonDisabled();
    }
    refresh->upPicPressed = refresh->downPic;
    refresh->downPicPressed = refresh->downPic;
    if (MainModule::HelpTags)
        refresh->setToolTip(QStringLiteral("Refresh the Library List"));
    const KeyState::OneLook keys;
    updateButtons();
    Menu()->updateEnabling();
    update();
}

// The selected row looks different without the focus.
void ListWindow::LibraryList_LostFocus()
{
    LastFocus = LibraryList();
    LibraryList()->viewport()->update();
}

void ListWindow::LibraryList_Change()
{
    ListBox3* list = LibraryList();
    // The list entering its empty-list message while a row is still selected:
    // thumbnails go off with the last library.
    if (MainModule::isInRange(list->ListIndex(), 0, list->ListCount() - 1) && list->disabledNow && thumbNailMode)
        ThumbsMB()->programPush(0.15);
    updateButtons();
    if (InfoMB()->value && !EditMode && !sortingNow && !list->disabledNow)
        LoadInfo();
}

bool ListWindow::LibraryList_CellClick(int row, int, int, int)
{
    libraryName = LibraryList()->Cell(row, 0);
    return false;
}

void ListWindow::LibraryList_DoubleClick()
{
    ListBox3* list = LibraryList();
    const int row = list->ListIndex();
    if (row < 0)
        return;
    if (!MainModule::DoubleClickSelect)
        renameLibrary(row);
    else if (list->Cell(row, 1) != QLatin1String("n/a"))
        SelectMB()->Push(0.15);
}
