// The main window's information drawer: opening it, filling it, describing the selection.
#include "mainwindow/ListWindow.h"

#include "artwork/Artwork.h"
#include "core/App.h"
#include "core/MainModuleLog.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleUtilities.h"
#include "core/excetptionTracker.h"
#include "framework/DisplayText.h"
#include "framework/RuntimeException.h"
#include "libinfo/AlbumDataLoad.h"
#include "libinfo/InfoDrawer.h"
#include "libinfo/InfoStatistics.h"
#include "libinfo/MainModuleAlbumData.h"
#include "libinfo/Sizer.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/MetalButton.h"

#include <QLabel>
#include <QScopeGuard>
#include <memory>

namespace {

using MainModule::isInRange;
using MainModule::makeLogEntry;

// Column indexes of the library list read in this file. The locked flag holds "true", a missing
// library "n/a", and an empty folder's picture code "1".
enum LibraryColumn { EntryName = 0, Missing = 1, PictureCode = 2, LockedFlag = 4 };

// The drawer's look for a library row that it cannot describe.
struct RowState {
    QString title;
    // Point size passed to the drawer's showText.
    int textSize;
    QString text;
    // Shown on the padlock canvas through bigLockPic.
    PicturePtr picture;
    // Closing log line that refreshInfo writes when it stops at this state.
    QString exitLine;
};

// The tree of a library whose album data was refused unread says why, with the
// file named as the library holds it.
void showRefusedAlbumData(ListBox3* tree, QString refusal, const FolderItem& file)
{
    // A single blank row gives the disabled tree something to carry the message. The refusal's
    // full path is then swapped for the file's name alone.
    tree->AddRow(QStringLiteral(" "));
    tree->setDisabledNow(true, true, true);
    tree->disabledMessage[0] = refusal.replace(file.absolutePath(), file.name());
}

// Locked wins over missing, and missing wins over empty folder. nullopt means the row can be
// described from its album data.
std::optional<RowState> rowState(class ListWindow* window, const ListBox3* libraries, int row)
{
    if (libraries->Cell(row, LockedFlag) == QLatin1String("true")) {
        const PicturePtr lock = BigLock();
        lock->drawIntoMask(*BigLockMask());
        return RowState{QStringLiteral("Library Locked"), 12,
                        QStringLiteral("To unlock this Library, click the Lock Button and enter your password."), lock,
                        QStringLiteral("Library locked.  Exit RefreshInfo")};
    }
    if (libraries->Cell(row, Missing) == QLatin1String("n/a")) {
        const PicturePtr help = HelpButton();
        help->drawIntoMask(*HelpButtonMask());
        return RowState{QStringLiteral("Library Not Found"), 11,
                        QStringLiteral("This Library cannot be found.  It must have been moved or deleted, or it may "
                                       "be stored on an unmounted volume (drive).  Click the '?' Button below for "
                                       "more information."),
                        help, QStringLiteral("Library not found.  Exit RefreshInfo")};
    }
    // An empty folder shows the window's second thumbnail when there is one, and otherwise the
    // plain folder icon.
    if (libraries->Cell(row, PictureCode) == QLatin1String("1")) {
        return RowState{QStringLiteral("Empty Folder"), 11,
                        QStringLiteral("To convert this folder into an iPhoto Library, click the Launch Button to "
                                       "launch iPhoto."),
                        window->thumbNails.size() > 1 ? window->thumbNails[1] : FolderIcon(),
                        QStringLiteral("Empty Library List.  Exit RefreshInfo")};
    }
    return std::nullopt;
}

// The library folder of a row, or no object when it is not there as a folder.
FolderItem libraryFolder(const ListBox3* libraries, int row)
{
    // Finds the list folder's entry by the row's name and resolves it through any alias. The
    // result is accepted only as an existing, readable directory. Any other case gives a nil item,
    // which LoadInfo reports as not found.
    const FolderItem entry = App()->ListFolder.child(libraries->Cell(row, EntryName));
    const FolderItem folder = entry.isNil() ? FolderItem() : App()->resolveAlias(entry, false);
    return !folder.isNil() && folder.exists() && folder.isDirectory() && folder.isReadable() ? folder : FolderItem();
}

} // namespace

// Opening shows the drawer and loads it at once. Closing stops the sizers before hiding and hands
// focus back to the library list. A tooltip is swapped only when the toggle already has one.
void ListWindow::ShowInfo(bool show)
{
    try {
        class InfoDrawer* drawer = InfoDrawer();
        MetalButton* toggle = InfoMB();
        if (show) {
            drawer->ShowWithin(this);
            LoadInfo();
            if (!toggle->toolTip().isEmpty())
                toggle->setToolTip(QStringLiteral("Hide additional Library information"));
        } else {
            Sizer::stopAll();
            drawer->Hide();
            App()->libListHasFocus = true;
            if (!toggle->toolTip().isEmpty())
                toggle->setToolTip(QStringLiteral("Show additional Library information"));
        }
        LibraryList()->setFocus();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.ShowInfo");
    }
}

void ListWindow::LoadInfo()
{
    try {
        makeLogEntry(QStringLiteral("Enter LoadInfo"), 1);
        // Nothing loads while the toggle is off. ShowInfo calls LoadInfo again when the drawer
        // opens.
        if (!InfoMB()->value) {
            makeLogEntry(QStringLiteral("Info Panel closed.  Exit LoadInfo"), -1);
            return;
        }
        // While this hold on autoMode lasts, RefreshInfo calls only give the library list its
        // focus back.
        m_fillingDrawer.emplace(autoMode);
        // The hold ends on every way out of this call, an exception's too, unless the
        // album data is still to come: its fill ends the hold then.
        auto holdEnds = qScopeGuard([this] { m_fillingDrawer.reset(); });
        class InfoDrawer* drawer = InfoDrawer();
        ListBox3* tree = drawer->InfoList();
        // Sizers and any album data read begun for an earlier selection are stopped before the
        // drawer is cleared.
        Sizer::stopAll();
        AlbumDataLoad::instance().cancel();
        drawer->InfoST()->setText({});
        drawer->LibVerST()->setText({});
        drawer->InfoCanvas()->update();
        tree->DeleteAllRows();
        tree->setDisabledNow(false, true, false);
        tree->setHierarchical(false);
        drawer->BigLockCanvas()->hide();
        // The previous library's dictionary, version and photo count are dropped, so a load that
        // stops early describes nothing stale.
        rootDictionary = {};
        LDAppVersion.clear();
        LDphotoCount = 0;

        const ListBox3* libraries = LibraryList();
        const int row = libraries->ListIndex();
        QString refusal;
        FolderItem folder;
        // The selection's range and the list's own flags are tested before the folder on disk is
        // resolved. The assignment inside the last test keeps the folder for the read below.
        if (!isInRange(row, 0, libraries->ListCount() - 1))
            refusal = QStringLiteral("No Library Selected");
        else if (libraries->Cell(row, LockedFlag) == QLatin1String("true"))
            refusal = QStringLiteral("Library Locked");
        else if (libraries->Cell(row, PictureCode) == QLatin1String("1"))
            refusal = QStringLiteral("Empty Folder");
        else if ((folder = libraryFolder(libraries, row)).isNil())
            refusal = QStringLiteral("Library Not Found");
        if (!refusal.isEmpty()) {
            // A library found missing now shows as missing, whatever its row said at the last rebuild.
            if (refusal == QLatin1String("Library Not Found"))
                LibraryList()->setCell(row, Missing, QStringLiteral("n/a"));
            m_fillingDrawer.reset();
            // A blank disabled row carries the refusal as the tree's message, as in
            // showRefusedAlbumData.
            tree->AddRow(QStringLiteral(" "));
            tree->setDisabledNow(true, true, true);
            tree->disabledMessage[0] = refusal;
            // refreshInfo then shows the matching state: locked, missing or empty folder, or the
            // overview when nothing is selected.
            refreshInfo(false);
            makeLogEntry(refusal + QStringLiteral(".  Exit LoadInfo"), -1);
            return;
        }
        // The album data file inside the library folder. When it is nil, missing or a directory,
        // fill gets an empty dictionary.
        const FolderItem file = MainModule::libraryChild(folder, QStringLiteral("AlbumData.xml"));
        const QString entryName = libraries->Cell(row, EntryName);
        // A fill that comes later from the worker logs its own closing line without a level.
        auto deferred = std::make_shared<bool>(false);
        // fill may run after the selection has changed. It compares the selected row's entry name
        // with the one captured here, and drops the result when the drawer is closed or another
        // library is selected.
        const auto fill = [this, entryName, deferred, file](const PlistDictionary& root, const QString& refusal) {
            // Every return from fill ends the hold, the early one included.
            const auto filled = qScopeGuard([this] { m_fillingDrawer.reset(); });
            const ListBox3* list = LibraryList();
            const int selected = list->ListIndex();
            if (!InfoMB()->value || !isInRange(selected, 0, list->ListCount() - 1)
                || list->Cell(selected, EntryName) != entryName)
                return;
            // The dictionary is stored before loadInfoList, which builds the tree from it. An
            // empty dictionary gives version "Unknown" and no album rows.
            rootDictionary = root;
            loadInfoList();
            // A refusal from the reader is shown over the freshly built tree.
            if (!refusal.isEmpty())
                showRefusedAlbumData(InfoDrawer()->InfoList(), refusal, file);
            m_fillingDrawer.reset();
            refreshInfo(false);
            makeLogEntry(QStringLiteral("Exit LoadInfo -- end of method"), *deferred ? 0 : -1);
        };
        // With no readable file, fill runs at once with an empty dictionary and no refusal.
        if (file.isNil() || !file.exists() || file.isDirectory())
            fill({}, {});
        else if (!AlbumDataLoad::instance().start(file, fill)) {
            holdEnds.dismiss();
            *deferred = true;
            makeLogEntry(QStringLiteral("Reading the album data.  Exit LoadInfo"), -1);
        }
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.LoadInfo");
    }
}

// While autoMode is held the drawer is being filled, or the program itself is
// changing the selection: the list only gets the focus back.
void ListWindow::RefreshInfo()
{
    // Whether only focus returns depends on autoMode being held at the moment of the call.
    refreshInfo(autoMode.held());
}

// The drawer that LoadInfo has just filled is described whatever holds of autoMode
// its caller keeps (an add, a delete); only the refreshes along the way wait.
void ListWindow::refreshInfo(bool onlyFocus)
{
    try {
        makeLogEntry(QStringLiteral("Enter RefreshInfo"), 1);
        ListBox3* libraries = LibraryList();
        if (onlyFocus) {
            makeLogEntry(QStringLiteral("autoMode = True.  Exit RefreshInfo"), -1);
            libraries->setFocus();
            return;
        }
        class InfoDrawer* drawer = InfoDrawer();
        QLabel* text = drawer->InfoST();
        QWidget* padlock = drawer->BigLockCanvas();
        text->setText({});
        padlock->hide();
        const int row = libraries->ListIndex();
        // With no library selected, the drawer shows totals. Rows with picture code "1" count as
        // empty folders, and a disabled list counts no libraries: 5 rows with 2 empty folders give
        // 3 libraries.
        if (!isInRange(row, 0, libraries->ListCount() - 1)) {
            int empty = 0;
            for (int i = 0; i < libraries->ListCount(); ++i)
                empty += libraries->Cell(i, PictureCode) == QLatin1String("1");
            const int total = libraries->disabledNow ? 0 : libraries->ListCount() - empty;
            drawer->LibVerST()->setText(QStringLiteral("Overview"));
            drawer->showText(overviewText(total, empty, lockedCount(true), lockedCount(false)), Qt::AlignLeft, 12);
            drawer->InfoCanvas()->update();
            makeLogEntry(QStringLiteral("No Library selected.  Exit RefreshInfo"), -1);
            libraries->setFocus();
            return;
        }
        // A locked, missing or empty-folder row shows its picture on the padlock canvas with
        // centred text, and stops here before any album data is used.
        if (const std::optional<RowState> state = rowState(this, libraries, row)) {
            drawer->LibVerST()->setText(state->title);
            bigLockPic = state->picture;
            padlock->show();
            padlock->update();
            drawer->showText(state->text, Qt::AlignHCenter, state->textSize);
            drawer->InfoCanvas()->update();
            makeLogEntry(state->exitLine, -1);
            libraries->setFocus();
            return;
        }
        drawer->LibVerST()->setText(QStringLiteral("Library Version: ") + withControlsEscaped(LDAppVersion));
        drawer->InfoCanvas()->update();
        const ListBox3* tree = drawer->InfoList();
        const int selected = tree->ListIndex();
        // The statistics follow the tree's selected row, whose id is in column 1. With no tree
        // selection the id is 0, and buildStatistics then returns nothing.
        const int id = isInRange(selected, 0, tree->ListCount() - 1) ? tree->Cell(selected, 1).toInt() : 0;
        drawer->showText(buildInfoString(id), Qt::AlignLeft, 12);
        // A new Sizer gets the library row and tree row that this text describes, then runs.
        // ShowInfo and LoadInfo call Sizer::stopAll before hiding or reloading the drawer.
        auto* sizer = new Sizer(drawer);
        sizer->libraryListIndex = row;
        sizer->infoListIndex = selected;
        sizer->Run();
        makeLogEntry(QStringLiteral("Info refresh complete.  Exit RefreshInfo"), -1);
        // Focus goes back to the library list unless the tree has it.
        if (!tree->hasFocus)
            libraries->setFocus();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.RefreshInfo");
    }
}
