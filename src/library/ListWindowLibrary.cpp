// The library list: refreshing, adding, launching, deleting and renaming entries,
// album selection and thumbnails. The logic that needs no window lives in the
// plain classes of this folder; these methods show its results.
#include "mainwindow/ListWindow.h"

#include "artwork/Artwork.h"
#include "core/App.h"
#include "core/AppEvents.h"
#include "core/CompiledScripts.h"
#include "core/FailureNotice.h"
#include "core/MainModuleLog.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleProcesses.h"
#include "core/MainModuleUtilities.h"
#include "core/WarningDlg.h"
#include "core/excetptionTracker.h"
#include "framework/AfterModal.h"
#include "framework/Beep.h"
#include "framework/Clock.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/KeyState.h"
#include "framework/Picture.h"
#include "framework/SpecialFolder.h"
#include "framework/Timer.h"
#include "libinfo/MainModuleAlbumData.h"
#include "library/ChosenEntry.h"
#include "library/KeptAside.h"
#include "library/LibraryCheck.h"
#include "library/LibraryEntries.h"
#include "library/LibraryEssentials.h"
#include "library/LibraryLaunch.h"
#include "library/LibraryRows.h"
#include "library/PictureChooser.h"
#include "library/RandomThumbnail.h"
#include "library/RefreshInputs.h"
#include "library/RegistrationValues.h"
#include "library/RunScript.h"
#include "library/ThumbnailFile.h"
#include "library/ThumbnailLoader.h"
#include "locking/PasswordAsking.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/MetalButton.h"
#include "search/LibSearchWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QUrl>
#include <memory>
#include <optional>

namespace {

using LibraryRows::LockedCell;
using LibraryRows::NameCell;
using LibraryRows::PictureCell;

// Waits for another application to quit are bounded by this many microseconds.
constexpr double quitLimit = 5000000.0;
enum LaunchMode { RegisterNothing = 0, DefaultLibrary = 1, SelectedLibrary = 2 };

const QString ownCreatorCode = QStringLiteral("ShvK");
const QString thumbnailTypes = QStringLiteral("image/gif;image/jpeg;image/jpeg2000;image/pict;image/png;image/x-tiff;"
                                              "image/x-sgi;image/x-bmp;image/photoshop;image/pdf");

QString pathOf(const FolderItem& item)
{
    return item.isNil() ? QString() : item.posixPath();
}

QString listFolderPath()
{
    return pathOf(App()->ListFolder);
}

// Why a companion file is not written: an entry holds its name.
QString heldByEntry(const QString& companionName)
{
    return QStringLiteral("\"%1\" is the name of another library in the list").arg(FileName::shown(companionName));
}

int rowNamed(ListBox3* list, const QString& name)
{
    for (int row = 0; row < list->ListCount(); ++row)
        if (list->Cell(row, NameCell) == name)
            return row;
    return -1;
}

bool isLocked(ListBox3* list, int row)
{
    return MainModule::bVal(list->Cell(row, LockedCell));
}

// The row shows unlocked, and the drawer shows its library afresh.
void showUnlocked(class ListWindow& window, int row)
{
    ListBox3* list = window.LibraryList();
    list->setCell(row, LockedCell, QStringLiteral("false"));
    list->viewport()->update();
    window.LoadInfo();
}

// The row an action on a row of the list acts on. A locked row first asks for the
// password of the selected row; the row that unlocks is the one answered, shown
// unlocked.
struct OpenedRow {
    int row = -1;             // -1: outside the list, or the password was not given
    bool unlockedNow = false; // it was locked until now
};

OpenedRow openRow(class ListWindow& window, int row)
{
    ListBox3* list = window.LibraryList();
    if (!MainModule::isInRange(row, 0, list->ListCount() - 1))
        return {};
    if (!isLocked(list, row))
        return {row, false};
    const int unlocked = unlockSelectedRow(window);
    if (unlocked >= 0)
        showUnlocked(window, unlocked);
    return {unlocked, true};
}

// The library folder an entry of the list leads to; nil when there is none.
FolderItem libraryOfEntry(const QString& name)
{
    const FolderItem entry = App()->ListFolder.isNil() ? FolderItem() : App()->ListFolder.child(name);
    if (entry.isNil() || !entry.exists() || !entry.isAlias())
        return {};
    return App()->resolveAlias(entry, false);
}

void refuse(class ListWindow& window, const QString& text)
{
    Beep::beep();
    LibraryLaunch::showStatus(window, text);
}

// Shows a warning sheet over the main window, fitted to its message, and answers
// the pressed button; the sheet's height is back to where it was afterwards.
int showSheet(class ListWindow& window, class WarningDlg& sheet, const QString& message, bool withLink = false)
{
    const int height = sheet.height();
    sheet.fitToMessage(message, withLink);
    MainModule::BringAppToFront(ownCreatorCode);
    window.show();
    sheet.ShowModalWithin(&window);
    sheet.resize(sheet.width(), height);
    return sheet.result;
}

// The name the entry of an item gets: a dropped alias file's own where it can name
// an entry, else its library folder's; "" when it leads to no folder.
QString entryNameOf(const FolderItem& item)
{
    if (item.isAlias() && LibraryEntries::isValidName(item.name()))
        return item.name();
    const FolderItem folder = item.isAlias() ? App()->resolveAlias(item, false) : item;
    return folder.isNil() ? QString() : folder.name();
}

// A sheet of the checks on a folder: a tip whose text can be copied.
std::unique_ptr<class WarningDlg> folderSheet(class ListWindow& window)
{
    auto sheet = std::make_unique<class WarningDlg>(&window);
    sheet->mainWindowTitle = QStringLiteral("Shelvana Tip");
    sheet->allowCopy = true;
    return sheet;
}

// A folder's refusal: the stop icon and one OK button, and the box that turns the
// warning off when it has a caption.
void setRefusal(class WarningDlg& sheet, const QString& boxCaption)
{
    sheet.iconMode = WarningDlg::StopIcon;
    sheet.setControls(QStringLiteral("OK,,,;") + boxCaption);
    sheet.setDefault(0);
    sheet.setCancel(0);
}

// Whether the item's entry can be made under the name it would get; when not, the
// user is told why as for the other refusals of a folder.
bool mayNameEntry(class ListWindow& window, const FolderItem& item)
{
    const QString name = entryNameOf(item);
    if (name.isEmpty() || LibraryEntries::isValidName(name))
        return true;
    Beep::beep();
    const std::unique_ptr<class WarningDlg> sheet = folderSheet(window);
    setRefusal(*sheet, {});
    showSheet(window, *sheet, LibraryCheck::unusableNameMessage(FileName::shown(name)));
    return false;
}

// ---- Thumbnails in the window ----------------------------------------------------

ThumbnailLoader* thumbnailLoader(class ListWindow& window);

// No picture in the slot, and no size to lay the thumbnail column out by.
void emptyThumbnailSlot(class ListWindow& window, int code)
{
    window.thumbNails[code] = nullptr;
    if (code < int(window.thumbSizes.size()))
        window.thumbSizes[code] = QSize();
}

void placeThumbnail(class ListWindow& window, int code, const QImage& picture)
{
    if (code < LibraryRows::FirstThumbnail || code >= int(window.thumbNails.size()))
        return;
    ListBox3* list = window.LibraryList();
    if (!picture.isNull()) {
        window.thumbNails[code] = std::make_shared<Picture>(picture);
    } else {
        emptyThumbnailSlot(window, code);
        for (int row = 0; row < list->ListCount(); ++row)
            if (list->Cell(row, PictureCell) == QString::number(code))
                list->setCell(row, PictureCell, QString::number(LibraryRows::ProgramPicture));
    }
    list->viewport()->update();
}

ThumbnailLoader* thumbnailLoader(class ListWindow& window)
{
    auto* loader = window.findChild<ThumbnailLoader*>(QString(), Qt::FindDirectChildrenOnly);
    if (!loader) {
        loader = new ThumbnailLoader(&window);
        QObject::connect(loader, &ThumbnailLoader::delivered, &window,
                         [&window](int code, const QImage& picture) { placeThumbnail(window, code, picture); });
        QObject::connect(loader, &ThumbnailLoader::sized, &window, [&window](int code, QSize size) {
            if (code < int(window.thumbSizes.size()))
                window.thumbSizes[code] = size;
        });
        QObject::connect(loader, &ThumbnailLoader::dropped, &window, [&window](int code) {
            if (code < int(window.thumbNails.size()))
                window.thumbNails[code] = nullptr;
        });
        QObject::connect(&window, &ListWindow::thumbnailShown, loader, &ThumbnailLoader::show);
    }
    return loader;
}

// The rows the list will show ask for their pictures before they are painted.
void showThumbnailsInView(class ListWindow& window)
{
    ListBox3* list = window.LibraryList();
    if (!window.thumbNailMode || list->ListCount() == 0)
        return;
    const int top = std::max(list->ScrollPosition(), 0);
    const int rows = list->viewport()->height() / std::max(list->DefaultRowHeight(), 1) + 1;
    ThumbnailLoader* loader = thumbnailLoader(window);
    for (int row = top; row < std::min(top + rows, list->ListCount()); ++row)
        if (!isLocked(list, row))
            loader->show(list->Cell(row, PictureCell).toInt());
}

PicturePtr maskedPicture(PicturePtr picture, const PicturePtr& mask)
{
    picture->drawIntoMask(*mask, 0, 0);
    return picture;
}

// Slots 0 to 2 hold the built-in pictures, then one slot per thumbnail file met,
// then one empty slot. The thumbnails' slots stay empty until their pictures come.
void layOutThumbnails(class ListWindow& window, int thumbnailFiles)
{
    window.thumbNails.assign(LibraryRows::FirstThumbnail + thumbnailFiles + 1, nullptr);
    window.thumbSizes.assign(window.thumbNails.size(), QSize());
    window.thumbNails[LibraryRows::ProgramPicture] = maskedPicture(ShvIconThumb(), ShvIconThumbMask());
    window.thumbNails[LibraryRows::EmptyFolderPicture] = maskedPicture(FolderIcon(), FolderIconMask());
    window.thumbNails[LibraryRows::LibraryPicture] = maskedPicture(iPhoto7LibraryIcon(), iPhoto7LibraryIconMask());
}

QImage listPicture(const QImage& picture)
{
    return picture.height() > ThumbnailLoader::pictureHeight
             ? picture.scaledToHeight(ThumbnailLoader::pictureHeight, Qt::SmoothTransformation)
             : picture;
}

// ---- Refresh ------------------------------------------------------------------------

// The build's context: the inputs read for this refresh, and this call's own options.
LibraryRows::Context refreshContext(class ListWindow& window, const LibraryRows::Inputs& inputs,
                                    const QString& selectName, bool mount, bool keepLocks)
{
    LibraryRows::Context context;
    static_cast<LibraryRows::Inputs&>(context) = inputs;
    context.mount = mount;
    context.selectName = selectName;
    if (keepLocks) {
        QHash<QString, QString> flags;
        ListBox3* list = window.LibraryList();
        for (int row = 0; row < list->ListCount(); ++row)
            flags.insert(list->Cell(row, NameCell), list->Cell(row, LockedCell));
        context.keptLocks = flags;
    } else {
        context.iPhotoRunning = MainModule::isAppRunning(MainModule::iPhotoCreatorCode);
    }
    return context;
}

void showEmptyList(class ListWindow& window)
{
    ListBox3* list = window.LibraryList();
    if (list->ListCount() == 0)
        list->AddRow(QStringLiteral(" "));
    list->setDisabledNow(true, true, true);
    // What the hidden rows were built from no longer shows.
    window.shownInputs.reset();
    window.shownLibraries.clear();
    window.RefreshInfo();
    MainModule::makeLogEntry(QStringLiteral("No alias files found in ListFolder - Exit RefreshList"), -1);
}

// Where a row of the listing shows once the list is sorted; -1 for none.
int sortedRow(ListBox3* list, const LibraryRows::Listing& listing, int row)
{
    return row < 0 ? -1 : rowNamed(list, listing.rows.at(row).at(NameCell));
}

// ---- Launches -----------------------------------------------------------------------

// The question before a register-only request quits a running iPhoto; false for Cancel.
bool mayQuitIPhoto(class ListWindow& window)
{
    class WarningDlg& sheet = *WarningDlg();
    sheet.iconMode = WarningDlg::CautionIcon;
    sheet.setControls(QStringLiteral("Cancel,,,iPhoto;Don't Ask This Again"));
    sheet.setDefault(0);
    sheet.setCancel(0);
    const int pressed = showSheet(window, sheet,
                                  QStringLiteral("iPhoto is running now, and will overwrite the registered Library "
                                                 "when it quits.  You should only register a new Library when iPhoto "
                                                 "is not running.  What would you like to do: Quit iPhoto now and "
                                                 "register the selected Library or Cancel?"));
    if (sheet.dontAskCB->isChecked())
        MainModule::supressTipRegisterQuit = true;
    return pressed != 0;
}

// Only the library being launched is seeded: the selected row's when it is an
// empty folder, unless iPhoto opens its default library. Nil for none.
FolderItem libraryToSeed(class ListWindow& window, int mode)
{
    ListBox3* list = window.LibraryList();
    const int row = list->ListIndex();
    if (mode == DefaultLibrary || !MainModule::isInRange(row, 0, list->ListCount() - 1)
        || window.pictureCode(row) != QString::number(LibraryRows::EmptyFolderPicture))
        return {};
    return window.selectedLibrary();
}

// An empty folder about to open in iPhoto 8 or 9 gets that version's skeleton.
void seedLibrary(const FolderItem& library)
{
    const QString folder = LibraryEssentials::folderFor(
        MainModule::getCFBundleShortVersionString(MainModule::iPhotoApp));
    if (!folder.isEmpty() && App()->validFolder(library))
        LibraryEssentials::seed(LibraryEssentials::location() + u'/' + folder, library.posixPath());
}

// The selected row's library, while a register-only request may wait for iPhoto.
std::optional<ChosenEntry> chosenForRegistration(class ListWindow& window, int mode)
{
    ListBox3* list = window.LibraryList();
    const int row = list->ListIndex();
    if (mode != SelectedLibrary || !MainModule::isInRange(row, 0, list->ListCount() - 1))
        return std::nullopt;
    return ChosenEntry(*list, row);
}

// The point on the screen at which a row's poof plays: its own left offset, the
// row's middle less half the animation.
QPoint poofPoint(class ListWindow& window, int x, int lift)
{
    ListBox3* list = window.LibraryList();
    const QPoint origin = list->mapToGlobal(QPoint(0, 0));
    return {origin.x() + x, origin.y() + list->RowY(list->ListIndex()) - lift + list->DefaultRowHeight() / 2};
}

} // namespace

// ---- Refresh, selection and reveal --------------------------------------------------

// A name being edited keeps its row: the rebuild waits until the user has ended the edit.
void ListWindow::RefreshList(const QString& selectName, bool mount, bool keepLockStates)
{
    try {
        ListBox3* list = LibraryList();
        if (list->cellEditor()) {
            AfterModal::run(this, [=, this] { RefreshList(selectName, mount, keepLockStates); });
            return;
        }
        MainModule::makeLogEntry(QStringLiteral("Enter RefreshList"), 1);
        const int scroll = list->ScrollPosition();
        const int selected = list->ListIndex();
        defaultLibraryInList = false;
        const LibraryRows::FolderItems folder = LibraryRows::itemsIn(listFolderPath());
        // Only whether there is any entry matters here, so the folder is not counted through.
        if (LibraryRows::hasEntries(folder) == 0)
            return showEmptyList(*this);
        if (list->disabledNow)
            list->setDisabledNow(false, true, true);
        const RefreshInputs inputs = RefreshInputs::of(*this);
        const LibraryRows::Context context = refreshContext(*this, inputs.rows, selectName, mount, keepLockStates);
        saveInfoListRowData(false);
        list->setDefaultRowHeight(inputs.rowHeight());
        regiPhotoIndex = regiAppsIndex = regApertureIndex = registerOnQuitIndex = -1;
        list->DeleteAllRows();
        const LibraryRows::Listing listing = LibraryRows::build(folder, context);
        layOutThumbnails(*this, int(listing.thumbnails.size()));
        list->AddRows(listing.rows);
        // The positions as stored, so that only a changed one is written back.
        // A picture not looked for keeps its library's folder for the look.
        for (int row = 0; row < listing.rows.size(); ++row) {
            list->setCellTag(row, LibraryRows::PositionCell, listing.rows[row][LibraryRows::PositionCell]);
            if (listing.rows[row][PictureCell] == QString::number(LibraryRows::PictureNotLookedFor))
                list->setCellTag(row, PictureCell, listing.libraries[row].path);
        }
        defaultLibraryInList = listing.defaultLibraryListed;
        shownLibraries = listing.libraries;
        shownInputs = inputs;
        if (!selectName.isEmpty()) {
            list->setListIndex(listing.selectRow);
            list->setScrollPosition(listing.selectRow == selected ? scroll : std::max(listing.selectRow, 0));
        }
        {
            const Hold::Holder sorting(sortingNow);
            list->Sort();
        }
        // The sort may have moved the row selected out of the view placed for it.
        if (!selectName.isEmpty())
            list->scrollRowIntoView(list->ListIndex());
        regiPhotoIndex = sortedRow(list, listing, listing.iPhotoRow);
        regiAppsIndex = sortedRow(list, listing, listing.iAppsRow);
        regApertureIndex = sortedRow(list, listing, listing.apertureRow);
        registerOnQuitIndex = sortedRow(list, listing, listing.registerOnQuitRow);
        thumbnailLoader(*this)->load(listing.thumbnails);
        showThumbnailsInView(*this);
        MainModule::makeLogEntry(QStringLiteral("Exit RefreshList"), -1);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.RefreshList"));
    }
}

FolderItem ListWindow::selectedLibrary()
{
    try {
        ListBox3* list = LibraryList();
        const int row = list->ListIndex();
        if (!MainModule::isInRange(row, 0, list->ListCount() - 1))
            return {};
        return libraryOfEntry(list->Cell(row, NameCell));
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.selectedLibrary"));
    }
}

void ListWindow::revealInFinder(int row)
{
    try {
        const OpenedRow opened = openRow(*this, row);
        if (opened.row < 0)
            return;
        const FolderItem library = libraryOfEntry(LibraryList()->Cell(opened.row, NameCell));
        if (!library.isNil() && library.exists())
            RevealFolderItem(library);
        // A reveal shows the row as an unlock does, whether or not it was locked.
        if (!opened.unlockedNow)
            showUnlocked(*this, opened.row);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.revealInFinder"));
    }
}

// ---- Adding ----------------------------------------------------------------------------

bool ListWindow::AddItem(const FolderItem& item, bool refresh)
{
    try {
        const FolderItem entry = addEntry(item);
        if (entry.isNil())
            return false;
        if (refresh)
            showAddedEntry(entry.name());
        return true;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.addItem"));
    }
}

FolderItem ListWindow::addEntry(const FolderItem& item)
{
    showMainWindow();
    FolderItem chosen = item;
    if (chosen.isNil()) {
        const QString url = ASchooseFolderURL({QStringLiteral(
            "Select an existing Library, OR an EMPTY folder, OR click 'New Folder' to create a new Library.")});
        if (url.isEmpty())
            return {};
        chosen = FolderItem(FileName::ofUrl(QUrl(url)));
        if (chosen.isNil() || !chosen.exists())
            return {};
    }
    if (!mayNameEntry(*this, chosen))
        return {};
    if (!analyzeLib(chosen, true))
        return {};
    const FileCalls::FailureWatch watch;
    FolderItem entry;
    if (chosen.isAlias()) {
        // The entry carries the dropped alias file's name, made free in the list
        // folder so that no entry is ever replaced (a name no entry can have,
        // such as a hidden one, gives way to the library's own).
        const FolderItem named = LibraryEntries::isValidName(chosen.name())
                                   ? App()->uniqueFName(chosen.name(), App()->ListFolder)
                                   : FolderItem();
        entry = App()->MakeAlias(App()->resolveAlias(chosen, false), App()->ListFolder);
        if (!entry.isNil() && !named.isNil() && entry.name() != named.name())
            entry.rename(named.name());
    } else {
        entry = App()->MakeAlias(chosen, App()->ListFolder);
    }
    if (entry.isNil()) {
        if (watch.error() != 0)
            FailureNotice::show(this, QStringLiteral("add"), chosen.name(), watch.reason());
        return {};
    }
    KeptAside(listFolderPath()).keepLeftoversOf(entry.name());
    if (MainModule::saveIPhotoPrefs)
        saveIPhotoPrefsForLibrary(entry, true);
    return entry;
}

void ListWindow::showAddedEntry(const QString& name)
{
    RefreshList(name, false, true);
    LibraryList()->setFocus();
}

bool ListWindow::analyzeLib(const FolderItem& item, bool beep)
{
    try {
        if (item.isNil())
            return false;
        const FolderItem folder = item.isAlias() ? App()->resolveAlias(item, false) : item;
        if (!App()->validFolder(folder))
            return false;
        const QString path = folder.posixPath();
        const LibraryCheck::Contents contents = LibraryCheck::countItems(path);
        const LibraryCheck::Verdict verdict = LibraryCheck::judge(path, contents, [&folder] {
            return App()->libVersion(folder, false);
        });
        if (verdict == LibraryCheck::Verdict::Library)
            return true;
        if (verdict == LibraryCheck::Verdict::EmptyFolder && MainModule::supressTipEmptyFolder)
            return true;
        const bool ampersand = verdict == LibraryCheck::Verdict::Ampersand;
        if (verdict != LibraryCheck::Verdict::EmptyFolder) {
            if (beep)
                Beep::beep();
            LibraryList()->viewport()->update();
            if (ampersand ? MainModule::supressTipAmpersands : MainModule::supressTipNonLibrary)
                return false;
        }
        const std::unique_ptr<class WarningDlg> sheet = folderSheet(*this);
        QString message;
        if (verdict == LibraryCheck::Verdict::EmptyFolder) {
            sheet->iconMode = WarningDlg::NoteIcon;
            sheet->setControls(QStringLiteral("Add,Cancel;Don't Show This Tip Again"));
            sheet->setDefault(0);
            sheet->setCancel(1);
            message = LibraryCheck::emptyFolderMessage(folder.displayName());
            LibraryList()->viewport()->update();
        } else {
            setRefusal(*sheet, QStringLiteral("Don't Show This Warning Again"));
            message = ampersand ? LibraryCheck::ampersandMessage(contents, folder.displayName(), FileName::shown(path))
                                : LibraryCheck::notLibraryMessage(contents, folder.displayName());
        }
        if (ampersand) {
            sheet->URLST->setText(QStringLiteral("Apple Tech Support Article TS1192"));
            sheet->URLST->show();
            sheet->theURL = LibraryCheck::ampersandArticle();
        }
        const int pressed = showSheet(*this, *sheet, message, ampersand);
        const bool dontShow = sheet->dontAskCB->isChecked();
        if (verdict == LibraryCheck::Verdict::EmptyFolder) {
            MainModule::supressTipEmptyFolder = MainModule::supressTipEmptyFolder || dontShow;
            return pressed == 0;
        }
        bool& suppress = ampersand ? MainModule::supressTipAmpersands : MainModule::supressTipNonLibrary;
        suppress = suppress || dontShow;
        return false;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.analyzeLib"));
    }
}

// ---- Launches ---------------------------------------------------------------------------

void ListWindow::LaunchiPhoto(int mode)
{
    try {
        using namespace MainModule;
        WarningDlg()->mainWindowTitle.clear();
        const bool registerOnly = KeyState::commandKey() && !menuCommandKeyDown;
        // Before iPhoto is asked to quit or any domain is written.
        if ((mode == DefaultLibrary || mode == SelectedLibrary)
            && !LibraryLaunch::mayRegister(*this, mode == DefaultLibrary, iPhotoCreatorCode))
            return;
        // A library that could not be registered starts nothing.
        const auto registerMode = [this, mode] {
            return (mode != DefaultLibrary && mode != SelectedLibrary)
                || LibraryLaunch::registerFor(*this, mode == DefaultLibrary, iPhotoCreatorCode);
        };
        if (registerOnly) {
            const std::optional<ChosenEntry> chosen = chosenForRegistration(*this, mode);
            if (isAppRunning(iPhotoCreatorCode) && !supressTipRegisterQuit && !mayQuitIPhoto(*this))
                return;
            // The request goes out even when iPhoto does not run; the wait is bounded,
            // and the registration follows when iPhoto has not quit in time.
            quitApp(iPhotoCreatorCode, quitLimit);
            if (chosen && chosen->findAgain(*LibraryList()) < 0)
                return;
            if (registerMode())
                LibraryLaunch::showStatus(*this, QStringLiteral("Library Registered (iPhoto)."));
            return;
        }
        if (!registerMode())
            return;
        // Taken before the application is looked for, which may ask the user to locate it.
        const FolderItem seeded = libraryToSeed(*this, mode);
        LibraryLaunch::launchApplication(*this, iPhotoApp, iPhotoCreatorCode, QStringLiteral("iPhoto Not Found."),
                                         [seeded] { seedLibrary(seeded); });
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.LaunchiPhoto"));
    }
}

void ListWindow::LaunchiMovie(bool useDefault)
{
    try {
        LibraryLaunch::launchOther(*this, useDefault, MainModule::iMovieCreatorCode, MainModule::iMovieApp,
                                   QStringLiteral("iMovie Not Found."),
                                   QStringLiteral("Library Registered (other apps)."));
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.LaunchiMovie"));
    }
}

void ListWindow::LaunchiDVD(bool useDefault)
{
    try {
        LibraryLaunch::launchOther(*this, useDefault, MainModule::iDVDCreatorCode, MainModule::iDVDApp,
                                   QStringLiteral("iDVD Not Found."),
                                   QStringLiteral("Library Registered (other apps)."));
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.LaunchiDVD"));
    }
}

// ---- Album selection and paths -------------------------------------------------------

// Without a selected album there is nothing to select, and no thread is started.
void ListWindow::showAlbumInIPhoto(int)
{
    try {
        ListBox3* tree = MainModule::IL;
        if (!tree || !MainModule::isInRange(tree->ListIndex(), 0, tree->ListCount() - 1))
            return;
        auto* thread = new RunScript(this);
        thread->whichScript = 1;
        thread->paramaters.append(tree->Cell(tree->ListIndex(), 0));
        thread->Run();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.showAlbumInIPhoto"));
    }
}

QString ListWindow::percentEncodedPath(const FolderItem& f)
{
    try {
        return RegistrationValues::percentEncodedPath(f);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.percentEncodedPath"));
    }
}

// ---- Deleting and renaming --------------------------------------------------------------

void ListWindow::DeleteLibrary(int row)
{
    try {
        ListBox3* list = LibraryList();
        row = openRow(*this, row).row;
        if (row < 0)
            return;
        const ChosenEntry chosen(*list, row);
        auto sheet = std::make_unique<class WarningDlg>(this);
        Hold::Holder quiet(list->disableChange);
        bool confirmed = true;
        if (MainModule::ConfirmDelete) {
            sheet->iconMode = WarningDlg::StopIcon;
            sheet->setDefault(0);
            sheet->setCancel(0);
            sheet->setControls(QStringLiteral("Cancel,Delete;Don't Ask This Again"));
            const int pressed = showSheet(*this, *sheet,
                                          "Delete the Library \"" + FileName::shown(list->Cell(row, NameCell))
                                              + "\" from the Library List?");
            if (sheet->dontAskCB->isChecked())
                MainModule::ConfirmDelete = false;
            confirmed = pressed == 1;
        }
        row = chosen.findAgain(*list);
        if (confirmed && row >= 0)
            DeleteItem(row, true);
        defaultLibraryInList = false;
        quiet.release();
        if (row < 0)
            return;
        list->setListIndex(std::min(row, list->ListCount() - 1));
        list->doChange();
        if (list->ListCount() > 0) {
            RefreshList(list->Cell(list->ListIndex(), NameCell), false, true);
        } else {
            RefreshList(QString(), false, false);
            LoadInfo();
        }
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.DeleteLibrary"));
    }
}

void ListWindow::DeleteItem(int row, bool)
{
    try {
        ListBox3* list = LibraryList();
        const QPoint poof = poofPoint(*this, list->width() / 2, 32);
        const Hold::Holder automatic(autoMode);
        // Work queued meanwhile (a password save, a timer) runs once the row is gone,
        // never inside the poof's wait.
        const Clock::EventsHeld held;
        if (MainModule::isInRange(row, 0, list->ListCount() - 1)) {
            const QString name = list->Cell(row, NameCell);
            const FileCalls::FailureWatch watch;
            if (App()->ListFolder.isNil() || App()->ListFolder.child(name).isNil()) {
                Beep::beep();
            } else if (LibraryEntries::remove(listFolderPath(), name)) {
                list->RemoveRow(row);
                list->viewport()->repaint();
                MainModule::localPoof(poof.x(), poof.y(), 64, true);
                list->setListIndex(std::min(row, list->ListCount() - 1));
                if (class LibSearchWindow* search = existingLibSearchWindow())
                    search->refreshInList();
            } else if (watch.error() != 0) {
                FailureNotice::show(this, QStringLiteral("delete"), name, watch.reason());
            }
        }
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.DeleteItem"));
    }
}

void ListWindow::renameLibrary(int row)
{
    try {
        const OpenedRow opened = openRow(*this, row);
        if (opened.row < 0)
            return;
        EditMode = true;
        LibraryList()->doChange();
        // After a password prompt the edit begins once the prompt has gone.
        if (opened.unlockedNow)
            EditCellTimer()->setMode(2);
        else
            LibraryList()->EditCell(opened.row, NameCell);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.renameLibrary"));
    }
}

// The entry renamed is the one whose name the edit began with (SaveLibraryName);
// the row holds the typed name. A name that differs from the old one only in letter
// case is a new name: the row names the entry as the folder has it. A name not
// given puts the old one back in the row first, so that the refresh keeps the row's
// locked flag under its own name; a given one is selected by the refresh.
void ListWindow::RenameItem(int row)
{
    try {
        ListBox3* list = LibraryList();
        const QString typed = list->Cell(row, NameCell);
        if (typed == SaveLibraryName || typed == FileName::shown(SaveLibraryName))
            return;
        const FileCalls::FailureWatch watch;
        const LibraryEntries::Rename outcome = LibraryEntries::rename(listFolderPath(), SaveLibraryName, typed);
        switch (outcome) {
        case LibraryEntries::Rename::Done: libraryName = typed; break;
        case LibraryEntries::Rename::NameTaken:
            list->setCell(row, NameCell, SaveLibraryName);
            refuse(*this, QStringLiteral("Unique Name Required."));
            break;
        case LibraryEntries::Rename::InvalidName:
            list->setCell(row, NameCell, SaveLibraryName);
            refuse(*this, QStringLiteral("Invalid Library Name."));
            break;
        case LibraryEntries::Rename::CaseKept:
            list->setCell(row, NameCell, SaveLibraryName);
            refuse(*this, QStringLiteral("Disk Ignores Letter Case."));
            break;
        case LibraryEntries::Rename::Failed: list->setCell(row, NameCell, SaveLibraryName); break;
        }
        RefreshList(outcome == LibraryEntries::Rename::Done ? typed : SaveLibraryName, false, true);
        {
            const Hold::Holder sorting(sortingNow);
            list->Sort();
        }
        if (outcome == LibraryEntries::Rename::Failed)
            FailureNotice::show(this, QStringLiteral("rename"), SaveLibraryName, watch.reason());
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.RenameItem"));
    }
}

// ---- Thumbnails ----------------------------------------------------------------------------

void ListWindow::setThumbnail(int row, const FolderItem& f)
{
    try {
        ListBox3* list = LibraryList();
        FolderItem file = App()->resolveAlias(f, false);
        if (file.isNil()) {
            std::optional<ChosenEntry> library;
            if (MainModule::isInRange(row, 0, list->ListCount() - 1) && !list->disabledNow)
                library.emplace(*list, row);
            show();
            const QString chosen = PictureChooser::choose(this, QStringLiteral("Select An Image File"),
                                                          SpecialFolder::Pictures().posixPath(), thumbnailTypes);
            if (chosen.isEmpty())
                return;
            file = FolderItem(chosen);
            if (library)
                row = library->findAgain(*list);
        }
        const QImage source = ThumbnailFile::readSource(file.posixPath());
        if (source.isNull()) {
            Beep::beep();
            return;
        }
        if (!MainModule::isInRange(row, 0, list->ListCount() - 1) || list->disabledNow)
            return;
        const QString name = list->Cell(row, NameCell);
        const FolderItem thumbnail = App()->ListFolder.child(LibraryRows::thumbnailName(name));
        if (LibraryRows::belongsToAnother(listFolderPath(), LibraryRows::thumbnailName(name), name))
            return FailureNotice::show(this, QStringLiteral("change the thumbnail of"), name,
                                       heldByEntry(LibraryRows::thumbnailName(name)));
        const FileCalls::FailureWatch watch;
        if (thumbnail.isNil() || !ThumbnailFile::write(source, thumbnail.posixPath())) {
            if (watch.error() != 0)
                return FailureNotice::show(this, QStringLiteral("change the thumbnail of"), name, watch.reason());
            Beep::beep();
            return;
        }
        bool hasOwn = false;
        int slot = list->Cell(row, PictureCell).toInt(&hasOwn);
        if (!hasOwn || slot < LibraryRows::FirstThumbnail || slot >= int(thumbNails.size()) - 1) {
            slot = int(thumbNails.size()) - 1;
            thumbNails.push_back(nullptr);
        }
        thumbNails[slot] = std::make_shared<Picture>(listPicture(source));
        thumbnailLoader(*this)->withdraw(slot);
        if (!thumbNailMode)
            ThumbsMB()->programPush(0);
        list->setCell(row, PictureCell, QString::number(slot));
        list->viewport()->update();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.setThumbnail"));
    }
}

void ListWindow::setRandomThumbnail(int row)
{
    try {
        // The album data the drawer shows; none while it shows no library.
        const PlistDictionary root = rootDictionary;
        if (root.isNil())
            return;
        ListBox3* tree = MainModule::IL;
        const int selected = tree ? tree->ListIndex() : -1;
        const bool treeRow = tree && MainModule::isInRange(selected, 0, tree->ListCount() - 1);
        const bool infoRow = tree && MainModule::isInRange(row, 0, tree->ListCount() - 1);
        const PlistDictionary album = LDmajorVer == 2
                                        ? MainModule::albumByName(root, treeRow ? tree->Cell(selected, 0)
                                                                                : QStringLiteral("Photo Library"))
                                        : MainModule::albumForAlbumID(root, infoRow ? tree->Cell(row, 1).toInt() : -1);
        const std::optional<QString> path = RandomThumbnail::photoPath(root, album, RandomThumbnail::draw());
        if (!path)
            return;
        const FolderItem photo = path->isEmpty() ? FolderItem() : FolderItem(*path);
        if (photo.isNil()) {
            Beep::beep();
            return;
        }
        setThumbnail(LibraryList()->ListIndex(), photo);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.setRandomThumbnail"));
    }
}

QString ListWindow::pictureCode(int row)
{
    ListBox3* list = LibraryList();
    const QString code = list->Cell(row, PictureCell);
    if (code != QString::number(LibraryRows::PictureNotLookedFor))
        return code;
    const QString looked = QString::number(LibraryRows::builtInPictureCode(list->CellTag(row, PictureCell).toString()));
    list->setCell(row, PictureCell, looked);
    return looked;
}

void ListWindow::lookForPictures()
{
    ListBox3* list = LibraryList();
    if (list->disabledNow)
        return;
    for (int row = 0; row < list->ListCount(); ++row)
        pictureCode(row);
}

// Only a picture code of 3 or more names a slot of the row's own; the shared
// built-in pictures are never emptied. A row whose library is gone gets the code
// of a missing library.
void ListWindow::deleteThumbnail(int row, bool)
{
    try {
        ListBox3* list = LibraryList();
        if (!MainModule::isInRange(row, 0, list->ListCount() - 1))
            return;
        const QPoint poof = poofPoint(*this, thumbSpace / 2 - 16, 16);
        const QString name = list->Cell(row, NameCell);
        const FolderItem file = App()->ListFolder.child(LibraryRows::thumbnailName(name));
        const FileCalls::FailureWatch watch;
        if (LibraryRows::belongsToAnother(listFolderPath(), LibraryRows::thumbnailName(name), name))
            qWarning("%s is an entry of the list, no thumbnail of \"%s\"; it is left as it is",
                     qUtf8Printable(FileName::shown(file.posixPath())), qUtf8Printable(FileName::shown(name)));
        else if (!file.isNil() && file.exists() && !file.remove())
            return FailureNotice::show(this, QStringLiteral("delete the thumbnail of"), name, watch.reason());
        bool numeric = false;
        const int code = list->Cell(row, PictureCell).toInt(&numeric);
        if (numeric && code >= LibraryRows::FirstThumbnail && code < int(thumbNails.size())) {
            emptyThumbnailSlot(*this, code);
            thumbnailLoader(*this)->withdraw(code);
        }
        const FolderItem library = libraryOfEntry(name);
        list->setCell(row, PictureCell,
                      App()->validFolder(library)
                          ? QString::number(LibraryRows::builtInPictureCode(library.posixPath()))
                          : QString());
        list->viewport()->update();
        MainModule::localPoof(poof.x(), poof.y(), 32, true);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.deleteThumbnail"));
    }
}
