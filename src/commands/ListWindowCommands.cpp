// The main window's button bar: its two looks, the buttons' states and actions,
// the path-mode segments and the help tags.
#include "mainwindow/ListWindow.h"

#include "artwork/Artwork.h"
#include "commands/HelpTags.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleUtilities.h"
#include "core/Menu.h"
#include "core/excetptionTracker.h"
#include "framework/KeyState.h"
#include "libinfo/InfoDrawer.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/MetalButton.h"
#include "mainwindow/VroSlider.h"
#include "search/LibSearchWindow.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>

namespace {
constexpr double pushSeconds = 0.15;

// One button's pictures for one look, kept as getter functions so that nothing is fetched until
// dress calls them; style is a Momentary value written to buttonStyle.
struct Faces {
    PicturePtr (*up)();
    PicturePtr (*upPressed)();
    PicturePtr (*down)();
    PicturePtr (*downPressed)();
    PicturePtr (*upDisabled)();
    PicturePtr (*downDisabled)(); // nullptr: left unset
    PicturePtr (*mask)();
    int style;
};

// Calls every getter in the Faces and stores the pictures on the button, then clears the button's
// Text.
void dress(MetalButton* b, const Faces& f)
{
    b->upPic = f.up();
    b->upPicPressed = f.upPressed();
    b->downPic = f.down();
    b->downPicPressed = f.downPressed();
    b->upPicDisabled = f.upDisabled();
    // A null downDisabled leaves whatever downPicDisabled the button already holds; of the faces
    // here, only leopardAdd supplies one.
    if (f.downDisabled)
        b->downPicDisabled = f.downDisabled();
    b->MaskPic = f.mask();
    b->buttonStyle = f.style;
    b->Text.clear();
}

// Values written to MetalButton::buttonStyle: the Add, Update and Lock faces use momentary, Info
// and Thumbs use toggle, and ModeButton_Open gives the path segments stayOn.
enum Momentary { momentary = 0, toggle = 1, stayOn = 2 };

// The metal look (33 x 25 buttons in their layout places).
const Faces metalAdd{AddButton,         AddButtondown, AddButtondown, AddButtondown,
                     AddButtonDisabled, nullptr,       AddButtonMask, momentary};
// All five metal faces share AddButtonMask as their mask.
const Faces metalUpdate{RefreshButton,         RefreshButtondown, RefreshButtondown, RefreshButtondown,
                        RefreshButtonDisabled, nullptr,           AddButtonMask,     momentary};
// Info and Thumbs are toggles, so unlike Add, Update and Lock they have separate pictures for
// pressed-while-up and pressed-while-down.
const Faces metalInfo{InfoButton,         InfoButtonPressed, InfoButtonDown, InfoButtonPressed,
                      InfoButtonDisabled, nullptr,           AddButtonMask,  toggle};
const Faces metalLock{LockButton,         LockButtonDown, LockButtonDown, LockButtonDown,
                      LockButtonDisabled, nullptr,        AddButtonMask,  momentary};
const Faces metalThumbs{ThumbsButton,         ThumbsButtonPressed,
                        ThumbsButtonDown,     ThumbsButtonPressed,
                        ThumbsButtonDisabled, nullptr,
                        AddButtonMask,        toggle};
// The 10.5 look (buttons edge to edge).
const Faces leopardAdd{addButtonL,         addButtonDownL,         addButtonDownL, addButtonDownL,
                       addButtonDisabledL, addButtonDownDisabledL, addButtonMaskL, momentary};
// In the 10.5 look, Update borrows the Info button's mask.
const Faces leopardUpdate{refreshButtonL,         refreshButtonDownL,
                          refreshButtonDownL,     refreshButtonDownL,
                          refreshButtonDisabledL, nullptr,
                          infoButtonMaskL,        momentary};
const Faces leopardInfo{infoButtonL, infoButtonPressedL, infoButtonDownL, infoButtonPressedL, infoButtonDisabledL,
                        nullptr,     infoButtonMaskL,    toggle};
const Faces leopardLock{LockButtonL,         LockButtonDownL, LockButtonDownL, LockButtonDownL,
                        LockButtonDisabledL, nullptr,         LockButtonMaskL, momentary};
const Faces leopardThumbs{thumbsButtonL,         thumbsButtonPressedL,
                          thumbsButtonDownL,     thumbsButtonPressedL,
                          thumbsButtonDisabledL, nullptr,
                          thumbsButtonMaskL,     toggle};

// Height shared by every button in the 10.5 look.
constexpr int leopardHeight = 22;

// Places `b` right of `left` at `top` with the 10.5 look's size.
void placeAfter(MetalButton* b, const QWidget* left, int width, int top)
{
    // Starts at the right edge of `left`: a left button at x 10 that is 37 wide puts `b` at x 47.
    b->setGeometry(left->x() + left->width(), top, width, leopardHeight);
}

// Pictures for one of the four path-mode segments; the two end segments have their own pictures
// and masks, and the two middle ones share the M pictures with no mask.
struct Segment {
    const char* caption;
    PicturePtr (*up)();
    PicturePtr (*upPressed)();
    PicturePtr (*down)();
    PicturePtr (*downPressed)();
    PicturePtr (*mask)(); // nullptr: no mask
};
// The index into this table is the ModeButton index and also the value stored in
// MainModule::pathMode, from 0 for Name to 3 for Path.
const Segment segments[4] = {
    {"Name", LNotSelected, LNotSelectedPressed, LSelected, LSelectedPressed, LMask},
    {"Folder", MNotSelected, MNotSelectedPressed, MSelected, MSelectedPressed, nullptr},
    {"Drive", MNotSelected, MNotSelectedPressed, MSelected, MSelectedPressed, nullptr},
    {"Path", RNotSelected, RNotSelectedPressed, RSelected, RSelectedPressed, RMask},
};

bool selectedRowValid(ListBox3* list)
{
    // Checks ListIndex against 0 and ListCount()-1; in an empty list the upper bound is -1.
    return MainModule::isInRange(list->ListIndex(), 0, list->ListCount() - 1);
}
} // namespace

// ---- Looks ----

void ListWindow::buildButtons()
{
    // Any RuntimeException is passed to excetptionTracker::escalate with the method's name; the
    // same pattern is used by the other try blocks in these files.
    try {
        // The Add button's current y is the row that every button of the 10.5 look is placed on.
        const int top = AddMB()->y();
        // Only the 10.5 look moves and resizes buttons; the metal look keeps each button where the
        // layout put it.
        if (leopardLook) {
            AddMB()->resize(37, leopardHeight);
            // Each placeAfter reads the geometry of the button just placed, so the order matters:
            // with Add at x 0 and 37 wide, Update lands at 37, Info at 73 and Lock at 109.
            placeAfter(UpdateMB(), AddMB(), 36, top);
            placeAfter(InfoMB(), UpdateMB(), 36, top);
            placeAfter(LockMB(), InfoMB(), 37, top);
            // Thumbs is placed against the slider rather than the other buttons: 37 wide with an 8
            // pixel gap, so a slider at x 300 puts Thumbs at x 255.
            ThumbsMB()->setGeometry(thumbResizer()->x() - 8 - 37, top, 37, leopardHeight);
        }
        // Pictures are set after placing, and each Faces getter is called here, so pictures are
        // fetched whenever buildButtons runs.
        dress(AddMB(), leopardLook ? leopardAdd : metalAdd);
        dress(UpdateMB(), leopardLook ? leopardUpdate : metalUpdate);
        dress(InfoMB(), leopardLook ? leopardInfo : metalInfo);
        dress(LockMB(), leopardLook ? leopardLock : metalLock);
        dress(ThumbsMB(), leopardLook ? leopardThumbs : metalThumbs);
        VroSlider* slider = thumbResizer();
        // The slider's thumb pictures follow the look, while both looks share the same track
        // pictures.
        slider->ThumbPic = leopardLook ? SmallSliderThumbL() : SmallSliderThumb();
        slider->thumbMask = leopardLook ? SmallSliderThumbMaskL() : SmallSliderThumbMask();
        slider->thumbPicClicked = leopardLook ? SmallSliderThumbClickedL() : SmallSliderThumbClicked();
        slider->thumbPicDisabled = leopardLook ? SmallSliderThumbDisabledL() : SmallSliderThumbDisabled();
        slider->trackPic = smallSliderTrack();
        slider->trackPicDisabled = smallSliderTrackDisabled();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.buildButtons");
    }
}

// ---- States ----

void ListWindow::updateButtons()
{
    try {
        const KeyState::OneLook keys;
        // The launch button is set first, then each bar button and each of the four path segments.
        setLaunchButtonAppearance();
        for (MetalButton* b : {AddMB(), ThumbsMB(), LockMB(), UpdateMB(), InfoMB()})
            b->doSet(false);
        for (int index = 0; index < 4; ++index)
            ModeButton(index)->doSet(false);
        // The menu bar's enabling is recomputed too, and a single repaint of the content area
        // closes the pass.
        Menu()->updateEnabling();
        contentArea()->update();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.updateButtons");
    }
}

void ListWindow::AddMB_set(bool refresh)
{
    MetalButton* b = AddMB();
    // The same rule covers Add, Update and Info: each is refused in edit mode or when the window
    // is not active.
    b->disabled = EditMode || !isActiveWindow;
    // Holding the option key, or an earlier press that set createLibMode, switches the button to
    // its "new library" pictures; AddMB_Action makes the same choice.
    const bool createNew = KeyState::optionKey() || createLibMode;
    // The 10.5 branch also swaps the down and down-disabled pictures, while the metal branch
    // changes only the three up pictures and leaves the down ones as dress set them.
    if (leopardLook) {
        b->upPic = createNew ? addButtonNewL() : addButtonL();
        b->upPicPressed = createNew ? addButtonDownNewL() : addButtonDownL();
        b->upPicDisabled = createNew ? addButtonDisabledNewL() : addButtonDisabledL();
        b->downPicDisabled = createNew ? addButtonDownDisabledNewL() : addButtonDownDisabledL();
        b->downPic = createNew ? addButtonDownNewL() : addButtonDownL();
    } else {
        b->upPic = createNew ? AddButtonNew() : AddButton();
        b->upPicPressed = createNew ? AddButtonNewdown() : AddButtondown();
        b->upPicDisabled = createNew ? AddButtonDisabledNew() : AddButtonDisabled();
    }
    // With refresh false the caller can set several buttons and repaint once.
    if (refresh)
        b->doRefresh();
}

void ListWindow::UpdateMB_set(bool refresh)
{
    UpdateMB()->disabled = EditMode || !isActiveWindow;
    if (refresh)
        UpdateMB()->doRefresh();
}

void ListWindow::InfoMB_set(bool refresh)
{
    InfoMB()->disabled = EditMode || !isActiveWindow;
    if (refresh)
        InfoMB()->doRefresh();
}

void ListWindow::LockMB_set(bool refresh)
{
    ListBox3* list = LibraryList();
    const bool valid = selectedRowValid(list);
    // The selected-row check comes before the Cell reads, so short-circuiting keeps Cell from
    // being read at an invalid index; column 1 "n/a" is the same test the launch button uses for a
    // library that was not found.
    bool disabled = !isActiveWindow || !valid || EditMode || list->Cell(list->ListIndex(), 2) == QLatin1String("1")
                 || (MainModule::IL && MainModule::IL->hasFocus)
                 || list->Cell(list->ListIndex(), 1) == QLatin1String("n/a");
    // Only checked when the button would otherwise be enabled and MainModule::ResetDefault is on.
    if (!disabled && MainModule::ResetDefault) {
        // The library registered at quit can't be locked while that option is on.
        const FolderItem alias = App()->ListFolder.child(list->Cell(list->ListIndex(), 0));
        // The entry is found by the row's column 0 name in the app's ListFolder, and the button is
        // refused only when that entry exists and its path equals registerOnQuitLib.
        disabled = alias && alias.exists() && alias.absolutePath() == MainModule::registerOnQuitLib;
    }
    LockMB()->disabled = disabled;
    if (refresh)
        LockMB()->doRefresh();
}

void ListWindow::ThumbsMB_set(bool refresh)
{
    MetalButton* b = ThumbsMB();
    // Refused while the library list is disabled, in edit mode, or when the window is not active.
    b->disabled = LibraryList()->disabledNow || EditMode || !isActiveWindow;
    // The size slider works only while thumbnails are on (the toggle's value) and the button
    // itself is enabled.
    thumbResizer()->setEnabled(b->value && !b->disabled);
    if (refresh) {
        b->doRefresh();
        // The slider is repainted with the button because its enabled state may have changed
        // above.
        thumbResizer()->update();
    }
}

// ---- Actions ----

void ListWindow::AddMB_Action()
{
    MetalButton* b = AddMB();
    ListBox3* list = LibraryList();
    // The button shows as pressed for the whole action and its value is restored on exit, even if
    // an exception is thrown.
    QScopedValueRollback<bool> pressed(b->value, true);
    // The option key at press time turns on create mode, and the guard below turns it off again
    // once the new library is made.
    if (KeyState::optionKey())
        createLibMode = true;
    const Hold::Holder automatic(autoMode);
    {
        // Change handling on the list is held off while the item is added, and the holder is
        // released before doChange, so one change runs after the list is final.
        const Hold::Holder quiet(list->disableChange);
        if (createLibMode) {
            // qScopeGuard clears createLibMode even if makeNewLibrary throws, so create mode does
            // not carry over to the next press.
            const auto done = qScopeGuard([this] { createLibMode = false; });
            makeNewLibrary(FolderItem(), true, false);
        } else {
            AddItem(FolderItem(), true);
        }
    }
    list->doChange();
}

void ListWindow::UpdateMB_Action()
{
    ListBox3* list = LibraryList();
    // With the information list focused, the button reloads the information instead of rebuilding
    // the library row: it selects the first entry, scrolls to the top and writes "0;0" into column
    // 6 of the selected library row.
    if (MainModule::IL && MainModule::IL->hasFocus) {
        if (MainModule::IL->ListCount() > 0) {
            MainModule::IL->setListIndex(0);
            MainModule::IL->setScrollPosition(0);
            // Column 6 is written only when a library row is selected.
            if (selectedRowValid(list))
                list->setCell(list->ListIndex(), 6, QStringLiteral("0;0"));
        }
        LoadInfo();
    } else if (selectedRowValid(list)) {
        {
            const Hold::Holder quiet(list->disableChange);
            // The row is rebuilt by its column 0 name with change handling held off; with neither
            // the information list focused nor a valid row, the button does nothing.
            RefreshList(list->Cell(list->ListIndex(), 0), false, true);
        }
        // The rebuild raised no Change, and a row it found changed (an empty folder
        // become a library, say) may have changed what the bar allows.
        updateButtons();
        // The information is reloaded after the buttons have been updated.
        LoadInfo();
    }
}

void ListWindow::InfoMB_Action()
{
    MetalButton* b = InfoMB();
    // In the metal look the disabled picture follows the toggle, so a button that is refused while
    // on still shows as on; the 10.5 look has a single disabled picture.
    b->upPicDisabled = leopardLook ? infoButtonDisabledL() : b->value ? InfoButtonDownDisabled() : InfoButtonDisabled();
    // The toggle's new value decides whether the information drawer is shown.
    ShowInfo(b->value);
}

void ListWindow::ThumbsMB_Action()
{
    MetalButton* b = ThumbsMB();
    ListBox3* list = LibraryList();
    // Uses the same disabled-picture choice as the Info button.
    b->upPicDisabled = leopardLook ? thumbsButtonDisabledL()
                     : b->value    ? ThumbsButtonDownDisabled()
                                   : ThumbsButtonDisabled();
    thumbNailMode = b->value;
    // Pictures are looked for only when thumbnails are turned on.
    if (thumbNailMode)
        lookForPictures();
    if (!list->disabledNow)
        list->setDefaultRowHeight(thumbNailMode ? libListRowHeight : (MainModule::pathMode > 0 ? 36 : 21));
    thumbResizer()->setEnabled(b->value && !b->disabled);
    thumbResizer()->update();
    list->viewport()->update();
    // The tooltip is replaced only when one is present, so it stays empty while help tags are off.
    if (!b->toolTip().isEmpty())
        b->setToolTip(HelpTags::thumbsButtonTag(thumbNailMode));
}

// ---- Path mode ----

void ListWindow::ModeButton_Open(int index)
{
    MetalButton* b = ModeButton(index);
    const Segment& s = segments[index];
    // Each opening also resets pathMode to 0, so Name is the selected segment until a segment is
    // clicked.
    b->buttonStyle = stayOn;
    MainModule::pathMode = 0;
    b->Text = QString::fromLatin1(s.caption);
    b->upPic = s.up();
    b->upPicPressed = s.upPressed();
    b->downPic = s.down();
    b->downPicPressed = s.downPressed();
    // A refused segment shows its plain up picture.
    b->upPicDisabled = s.up();
    // The middle segments have no mask, so they get an empty PicturePtr.
    b->MaskPic = s.mask ? s.mask() : PicturePtr();
}

void ListWindow::ModeButton_set(int index, bool refresh)
{
    MetalButton* b = ModeButton(index);
    const bool disabled = LibraryList()->disabledNow || !isActiveWindow;
    b->disabled = disabled;
    // Only the segment that matches pathMode shows as on, and only while segments are enabled;
    // when refused, none of them shows as on.
    b->value = !disabled && index == MainModule::pathMode;
    if (refresh)
        b->doRefresh();
}

void ListWindow::ModeButton_MouseDrag(int, int, int) {}

void ListWindow::ModeButton_Action(int index)
{
    const Hold::Holder automatic(autoMode);
    // The previously selected segment is turned off and repainted before pathMode changes;
    // clicking the current segment only repaints it.
    if (index != MainModule::pathMode) {
        MetalButton* previous = ModeButton(MainModule::pathMode);
        previous->value = false;
        previous->doRefresh();
        MainModule::pathMode = index;
    }
    ModeButton(index)->doRefresh();
    // Any segment but Name needs taller rows: 36 for index 1 to 3, 21 for index 0.
    MainModule::minRowHeight = index > 0 ? 36 : 21;
    VroSlider* slider = thumbResizer();
    ListBox3* list = LibraryList();
    // The slider's minimum follows the mode's row height.
    slider->Minimum = MainModule::minRowHeight;
    if (thumbNailMode) {
        list->setDefaultRowHeight(libListRowHeight);
        // In thumbnail mode the row height stays libListRowHeight, and the slider's current Value
        // is set again after its Minimum has changed.
        slider->setValue(slider->Value, true);
    } else {
        list->setDefaultRowHeight(MainModule::minRowHeight);
    }
    // Only with a selected row: the vertical scroll bar is turned on and the current scroll
    // position is set again.
    if (list->ListIndex() >= 0) {
        list->setScrollBarVertical(true);
        list->setScrollPosition(list->ScrollPosition());
    }
    list->viewport()->update();
}

void ListWindow::TestButton_Action() {}

// ---- Help tags ----

void ListWindow::setHelpTags(bool on)
{
    try {
        // The main window's tags depend on whether the Info toggle is on and whether thumbnails
        // are shown; the drawer and the search window get their own tags afterwards.
        HelpTags::apply(*this, HelpTags::mainWindow(on, InfoMB()->value, thumbNailMode));
        giveInfoDrawerHelpTags(on);
        giveLibSearchWindowHelpTags(on);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.setHelpTags");
    }
}
