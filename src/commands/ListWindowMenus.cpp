// The main window's menu items: their handlers and their enabling.
#include "mainwindow/ListWindow.h"

#include "search/LibSearchWindow.h"

#include "commands/EditText.h"
#include "commands/MenuEnabling.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleUtilities.h"
#include "core/Menu.h"
#include "core/excetptionTracker.h"
#include "framework/Beep.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/MetalButton.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QScopedValueRollback>

namespace {
// Durations handed to each button's Push; the thumbnails button gets a shorter one than the rest.
constexpr double pushSeconds = 0.15;
constexpr double thumbsPushSeconds = 0.1;

// Runs a handler's work under its trail name; handlers answer false on every path.
template <class Work>
bool handle(const char* trail, Work work)
{
    // Only RuntimeException is caught and escalated under the trail; an exception of any other
    // type leaves handle and reaches whoever called the handler.
    try {
        work();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, trail);
    }
    return false;
}

// The library list's in-place cell editor, or nullptr outside an edit.
QLineEdit* activeCell(ListBox3* list)
{
    // A negative first value from editedCell() means no cell is being edited; otherwise the editor
    // is looked up as a QLineEdit child of the list, and findChild gives nullptr when there is
    // none.
    if (list->editedCell().first < 0)
        return nullptr;
    return list->findChild<QLineEdit*>();
}

// The handlers that index the list check the selected index against 0 to ListCount() - 1; for an
// empty list the upper bound is -1.
bool rowInList(ListBox3* list)
{
    return MainModule::isInRange(list->ListIndex(), 0, list->ListCount() - 1);
}
} // namespace

// Each table entry pairs a menu item name with a member function. The lambda captures the
// pointer-to-member by value and calls it on this. The table is static, so it is built once for
// all windows. The enabler is installed after the handlers.
void ListWindow::AddMenuHandlers()
{
    struct Binding {
        const char* item;
        bool (ListWindow::*handler)();
    };
    static const Binding bindings[] = {
        {"FileAdd", &ListWindow::_FileAdd_Action},
        {"FileRefresh", &ListWindow::_FileRefresh_Action},
        {"FileSelect", &ListWindow::_FileSelect_Action},
        {"EditCopy", &ListWindow::_EditCopy_Action},
        {"EditCut", &ListWindow::_EditCut_Action},
        {"EditPaste", &ListWindow::_EditPaste_Action},
        {"EditClear", &ListWindow::_EditClear_Action},
        {"FileShowInfo", &ListWindow::_FileShowInfo_Action},
        {"FileRevealInFinder", &ListWindow::_FileRevealInFinder_Action},
        {"FileSelectViewDefaultiPhotoLibrary", &ListWindow::_FileSelectViewDefaultiPhotoLibrary_Action},
        {"FileRenameInLibraryList", &ListWindow::_FileRenameInLibraryList_Action},
        {"FileDeleteFromLibraryList", &ListWindow::_FileDeleteFromLibraryList_Action},
        {"ThumbnailsDeleteThumbnail", &ListWindow::_ThumbnailsDeleteThumbnail_Action},
        {"ThumbnailsAddAThumbnail", &ListWindow::_ThumbnailsAddAThumbnail_Action},
        {"ThumbnailsShowThumbnails", &ListWindow::_ThumbnailsShowThumbnails_Action},
        {"ThumbnailsRandom", &ListWindow::_ThumbnailsRandom_Action},
        {"PasswordsLockLibrary", &ListWindow::_PasswordsLockLibrary_Action},
        {"PasswordsResetPassword", &ListWindow::_PasswordsResetPassword_Action},
        {"PasswordsDeletePassword", &ListWindow::_PasswordsDeletePassword_Action},
        {"PasswordsLockAllUnlockedLibraries", &ListWindow::_PasswordsLockAllUnlockedLibraries_Action},
        {"PasswordsLockAllMatchingLibraries", &ListWindow::_PasswordsLockAllMatchingLibraries_Action},
        {"FileSearchForLibraries", &ListWindow::_FileSearchForLibraries_Action},
        {"FileCreateNew", &ListWindow::_FileCreateNew_Action},
        {"FileCreateLibraryLauncher", &ListWindow::_FileCreateLibraryLauncher_Action},
    };
    for (const Binding& b : bindings)
        Menu()->bindHandler(this, QString::fromLatin1(b.item),
                            [this, handler = b.handler] { return (this->*handler)(); });
    // The enabler rebuilds every item's enabled state, visibility and caption through
    // Event_EnableMenuItems.
    Menu()->setEnabler(this, [this] { Event_EnableMenuItems(); });
}

bool ListWindow::_FileAdd_Action()
{
    return handle("ListWindow.FileAdd", [this] { AddMB()->Push(pushSeconds); });
}

bool ListWindow::_FileRefresh_Action()
{
    return handle("ListWindow.FileRefresh", [this] { UpdateMB()->Push(pushSeconds); });
}

bool ListWindow::_FileSelect_Action()
{
    return handle("ListWindow.FileSelect", [this] {
        // menuCommandKeyDown is true while Push runs, so code reached from the push sees a
        // menu-started press. The rollback restores the earlier value when the lambda ends, also
        // when Push throws.
        QScopedValueRollback<bool> fromMenu(menuCommandKeyDown, true);
        SelectMB()->Push(pushSeconds);
    });
}

bool ListWindow::_EditCopy_Action()
{
    return handle("ListWindow.EditCopy", [this] {
        // Copy, cut and paste act only while a library cell is being edited; outside an edit they
        // do nothing.
        if (QLineEdit* editor = activeCell(LibraryList()))
            editor->copy();
    });
}

bool ListWindow::_EditCut_Action()
{
    return handle("ListWindow.EditCut", [this] {
        if (QLineEdit* editor = activeCell(LibraryList())) {
            // Copy first, then doClear removes the selected text, which together make a cut;
            // doClear looks up the editor again itself.
            editor->copy();
            doClear();
        }
    });
}

bool ListWindow::_EditPaste_Action()
{
    return handle("ListWindow.EditPaste", [this] {
        if (QLineEdit* editor = activeCell(LibraryList()))
            editor->paste();
    });
}

bool ListWindow::_EditClear_Action()
{
    return handle("ListWindow.EditClear", [this] { doClear(); });
}

void ListWindow::doClear()
{
    // Runs under its own trail and discards handle's result, so it can also be called from the cut
    // handler.
    handle("ListWindow.doClear", [this] {
        QLineEdit* editor = activeCell(LibraryList());
        if (!editor)
            return;
        // The start is the selection's start or, with nothing selected, the cursor. The selected
        // length is then 0. The cursor is put back at start because QLineEdit::setText moves it to
        // the end of the line.
        const int start = editor->hasSelectedText() ? editor->selectionStart() : editor->cursorPosition();
        editor->setText(withoutSelection(editor->text(), start, int(editor->selectedText().size())));
        editor->setCursorPosition(start);
    });
}

bool ListWindow::_FileShowInfo_Action()
{
    return handle("ListWindow.FileShowInfo", [this] { InfoMB()->Push(pushSeconds); });
}

bool ListWindow::_FileRevealInFinder_Action()
{
    // The index is passed on unchecked; menuEnabling enables this item only for a single in-range
    // row whose found cell is not "n/a".
    return handle("ListWindow.FileRevealInFinder", [this] { revealInFinder(LibraryList()->ListIndex()); });
}

bool ListWindow::_FileSelectViewDefaultiPhotoLibrary_Action()
{
    return handle("ListWindow.FileSelectViewDefaultiPhotoLibrary", [this] {
        // The item is offered with no row selected, when the button may be disabled.
        QScopedValueRollback<bool> enabled(SelectMB()->disabled, false);
        // The same Select push runs with useDefaultLibrary and menuCommandKeyDown set. All three
        // values, the disabled flag included, return to their earlier values in reverse order when
        // the lambda ends.
        QScopedValueRollback<bool> defaultLibrary(useDefaultLibrary, true);
        QScopedValueRollback<bool> fromMenu(menuCommandKeyDown, true);
        SelectMB()->Push(pushSeconds);
    });
}

bool ListWindow::_FileRenameInLibraryList_Action()
{
    return handle("ListWindow.FileRenameInLibraryList", [this] { renameLibrary(LibraryList()->ListIndex()); });
}

bool ListWindow::_FileDeleteFromLibraryList_Action()
{
    return handle("ListWindow.FileDeleteFromLibraryList", [this] {
        // These two handlers check the row themselves, so a stale or -1 index does nothing.
        if (rowInList(LibraryList()))
            DeleteLibrary(LibraryList()->ListIndex());
    });
}

bool ListWindow::_ThumbnailsDeleteThumbnail_Action()
{
    return handle("ListWindow.ThumbnailsDeleteThumbnail",
                  [this] { deleteThumbnail(LibraryList()->ListIndex(), true); });
}

bool ListWindow::_ThumbnailsAddAThumbnail_Action()
{
    return handle("ListWindow.ThumbnailsAddAThumbnail",
                  [this] { setThumbnail(LibraryList()->ListIndex(), FolderItem()); });
}

bool ListWindow::_ThumbnailsShowThumbnails_Action()
{
    return handle("ListWindow.ThumbnailsShowThumbnails", [this] { ThumbsMB()->Push(thumbsPushSeconds); });
}

bool ListWindow::_ThumbnailsRandom_Action()
{
    return handle("ListWindow.ThumbnailsRandom", [this] {
        // The album selected in the focused information list, else the whole-library
        // row, which is row 0 in a tree without events.
        const int row = (MainModule::IL && MainModule::IL->hasFocus) ? MainModule::IL->ListIndex()
                                                                     : masterInfoListRow();
        // When the information list is null or lacks the focus, masterInfoListRow supplies the
        // row. A negative row from either source beeps instead of setting a thumbnail.
        if (row >= 0)
            setRandomThumbnail(row);
        else
            Beep::beep();
    });
}

bool ListWindow::_PasswordsLockLibrary_Action()
{
    return handle("ListWindow.PasswordsLockLibrary", [this] { LockMB()->Push(pushSeconds); });
}

bool ListWindow::_PasswordsResetPassword_Action()
{
    return handle("ListWindow.PasswordsResetPassword", [this] { resetPassword(); });
}

bool ListWindow::_PasswordsDeletePassword_Action()
{
    return handle("ListWindow.PasswordsDeletePassword", [this] { deletePassword(); });
}

bool ListWindow::_PasswordsLockAllUnlockedLibraries_Action()
{
    // -1 is passed here, while the matching variant passes the selected row.
    return handle("ListWindow.PasswordsLockAllUnlockedLibraries", [this] { lockMultipleLibraries(-1); });
}

bool ListWindow::_PasswordsLockAllMatchingLibraries_Action()
{
    return handle("ListWindow.PasswordsLockAllMatchingLibraries",
                  [this] { lockMultipleLibraries(LibraryList()->ListIndex()); });
}

bool ListWindow::_FileSearchForLibraries_Action()
{
    return handle("ListWindow.FileSearchForLibraries", [] {
        // The elaborated "class" keyword is needed because LibSearchWindow names both the class
        // and a function returning the window, and the function hides the class name. The list is
        // loaded before the window is shown, and the buttons are updated after raising and
        // activating it.
        class LibSearchWindow* search = LibSearchWindow();
        search->loadSearchList();
        search->show();
        search->raise();
        search->activateWindow();
        search->updateButtons();
    });
}

bool ListWindow::_FileCreateNew_Action()
{
    return handle("ListWindow.FileCreateNew", [this] {
        // The scope guard is created before Push, so createLibMode is cleared and the Add button
        // set again on every exit, including a throw from Push.
        createLibMode = true;
        const auto done = qScopeGuard([this] {
            createLibMode = false;
            AddMB()->doSet(true);
        });
        AddMB()->doSet(true);
        AddMB()->Push(pushSeconds);
    });
}

bool ListWindow::_FileCreateLibraryLauncher_Action()
{
    return handle("ListWindow.FileCreateLibraryLauncher", [this] {
        if (rowInList(LibraryList()))
            CreateLibraryLauncher(LibraryList()->ListIndex());
    });
}

// ---- Enabling ----

namespace {
// A throw here ends the loop in Event_EnableMenuItems at that item, and items later in hash order
// keep their old state.
MenuItem* itemNamed(const QString& name)
{
    MenuItem* item = Menu()->findItem(name);
    if (!item)
        throw NilObjectException("The menu bar has no item " + name);
    return item;
}
} // namespace

void ListWindow::Event_EnableMenuItems()
{
    try {
        ListBox3* list = LibraryList();
        // A snapshot of the window is gathered into a MenuState, then the pure rule in
        // menuEnabling decides, and only its answer is applied.
        const int row = list->ListIndex();
        MenuState s;
        s.selCount = list->SelCount();
        s.rowSelected = MainModule::isInRange(row, 0, list->ListCount() - 1);
        // Cells are read only for an in-range row; otherwise they stay empty strings.
        if (s.rowSelected) {
            s.found = list->Cell(row, 1);
            s.pictureCode = pictureCode(row);
            s.passwordRecord = list->Cell(row, 3);
            s.locked = list->Cell(row, 4);
        }
        s.libraryListHasFocus = list->hasFocus;
        // The register-on-quit flag needs a selected row, so a -1 index never matches it.
        s.isRegisterOnQuitRow = s.rowSelected && row == registerOnQuitIndex;
        s.unlockedProtected = lockedCount(false);
        s.addDisabled = AddMB()->disabled;
        s.updateDisabled = UpdateMB()->disabled;
        s.infoDisabled = InfoMB()->disabled;
        s.infoOn = InfoMB()->value;
        s.thumbsDisabled = ThumbsMB()->disabled;
        s.thumbsOn = ThumbsMB()->value;
        s.editMode = EditMode;
        s.albumDataLoaded = bool(rootDictionary);
        s.photoCount = LDphotoCount;
        // IL may be null. When it has no valid selected row, infoKindPhrase stays unset, which
        // keeps Random disabled while that list has the focus.
        if (ListBox3* info = MainModule::IL) {
            s.infoListHasFocus = info->hasFocus;
            if (MainModule::isInRange(info->ListIndex(), 0, info->ListCount() - 1))
                s.infoKindPhrase = info->Cell(info->ListIndex(), 2);
        }
        s.selectedAlbumPhotoCount = selectedAlbumPhotoCount;
        s.apertureFound = apertureFound();
        s.keys = LaunchKeys::now();
        // Only the fields an item's answer sets are applied; items are visited in QHash order,
        // which is unspecified.
        const MenuStates states = menuEnabling(s);
        for (auto it = states.begin(); it != states.end(); ++it) {
            MenuItem* item = itemNamed(it.key());
            if (it->enabled)
                item->setEnabled(*it->enabled);
            if (it->visible)
                item->setVisible(*it->visible);
            if (it->caption)
                item->setText(*it->caption);
        }
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.EnableMenuItems");
    }
}
