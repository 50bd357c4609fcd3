#pragma once

#include "core/StartReadings.h"
#include "framework/FileStamp.h"
#include "framework/FolderItem.h"
#include "framework/Hold.h"
#include "libinfo/PlistValue.h"
#include "library/RefreshInputs.h"
#include "mainwindow/LibraryTargets.h"

#include <QMainWindow>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct RegistrationOutcome;

class CarbonEvents;
class ListBox3;
class MetalButton;
class Picture;
using PicturePtr = std::shared_ptr<Picture>;
class Timer;
class VroSlider;
class QLabel;
class QMenu;
class QPainter;
class QPushButton;

// The main window: one instance for the whole run, reached through ListWindow().
//
// The class is declared here once; its operations are defined by the subsystem that
// owns them, each group in its own file (the folder is named above every group).
// The window keeps no fields for its controls: the control accessors below look a
// control up by its name (and index, for the ModeButton array) at every call.
class ListWindow : public QMainWindow {
    Q_OBJECT
public:
    ListWindow();
    ~ListWindow() override;

    // Fields, in declaration order.
    QString SaveLibraryName;
    bool EditMode = false;
    bool iphotoNow = false;
    Hold autoMode;
    bool refreshNow = false; // unused
    int lastClickTicks = 0;  // unused
    QString savedFolderName; // unused
    ListBox3* LastFocus = nullptr;
    QString searchString;
    bool useDefaultLibrary = false;
    bool withOption = false;
    int libCount = 0;
    QString libraryName;
    int CMMLocation = 0;
    int CMMy = 0;
    int CMMx = 0;
    bool headerClicked = false;
    bool optionDown = false; // unused
    bool menuCommandKeyDown = false;
    bool withControl = false;
    std::array<std::array<PicturePtr, 3>, 6> launchButtonIcon{}; // [application][state]
    Hold sortingNow;
    int saveIndex = 0;                           // unused
    std::vector<PicturePtr> thumbNails{nullptr}; // by picture code; empty until decoded
    std::vector<QSize> thumbSizes;               // by picture code: the size a thumbnail is decoded at
    bool thumbNailMode = false;
    int libListRowHeight = 0;
    int thumbSpace = 0;
    std::array<std::array<PicturePtr, 6>, 3> thumbSizeButtonIcon{}; // unused
    int keyDownStatus = 0;                                          // unused
    PicturePtr lockedPic;
    PicturePtr unlockedPic;
    PicturePtr bigLockPic;
    PicturePtr LaunchButtonIconPic;
    int selectedAlbumPhotoCount = 0;
    FolderItem defaultLibrary;
    bool defaultLibraryInList = false;
    QList<LibraryRows::FoundLibrary> shownLibraries; // LibraryRows::Listing::libraries of the last refresh
    std::optional<RefreshInputs> shownInputs;        // what the rows shown were built from; none while no row shows
    StartReadings startReadings;                     // what the start read, for its activation
    PlistDictionary rootDictionary;
    QString LDAppVersion;
    int LDalbumCount = 0;
    int LDsubscribedCount = 0;
    int LDpublishedCount = 0;
    int LDbookCount = 0;
    int LDfolderCount = 0;
    int LDsmartAlbumCount = 0;
    int LDslideShowCount = 0;
    int LDspecialRollCount = 0;
    int LDspecialMonthCount = 0;
    int LDselectedEventAlbumCount = 0;
    int LDshelfCount = 0;
    int LDunknownRollCount = 0;
    int LDphotoCount = 0;
    int LDmajorVer = 0;
    int previousInfoListScrollPosition = 0;
    bool isActiveWindow = false;
    int LDalbumItemCount = 0;
    int startMouseX = 0;
    int startMouseY = 0;
    int startWindowLeft = 0;
    int startWindowTop = 0;
    int infoDrawerHeight = 0;
    int infoDrawerTop = 0;
    bool leopardLook = false;
    int regiPhotoIndex = 0;
    int regiAppsIndex = 0;
    PicturePtr regiPhotoPic;
    PicturePtr regiAppsPic;
    bool launchFromCM = false;
    bool createLibMode = false;
    int registerOnQuitIndex = 0;
    PicturePtr registerOnQuitIcon;
    FolderItem launcherFolder;
    int LDeventCount = 0;
    bool withShift = false;
    PicturePtr regAperturePic;
    int regApertureIndex = 0;

    // Controls, looked up by name (mainwindow/ListWindowLayout.cpp).
    ListBox3* LibraryList() const;
    QLabel* WarningST() const;
    MetalButton* AddMB() const;
    MetalButton* UpdateMB() const;
    MetalButton* InfoMB() const;
    MetalButton* LockMB() const;
    MetalButton* ThumbsMB() const;
    MetalButton* ModeButton(int index) const;
    QPushButton* TestButton() const;
    MetalButton* SelectMB() const;
    QWidget* SelectMBIcon() const;
    QMenu* ListContentCM() const;
    QMenu* ListHeaderCM() const;
    CarbonEvents* CarbonEvents1() const;
    Timer* TypeTimer() const;
    Timer* SelectRowTimer() const;
    Timer* CMMTimer() const;
    Timer* HideTextTimer() const;
    VroSlider* thumbResizer() const;
    Timer* EditCellTimer() const;
    Timer* launcher() const;
    // The content area that holds the controls (its size is the window's Width x Height).
    QWidget* contentArea() const;

    // Layout and control creation (mainwindow/ListWindowLayout.cpp).
    void Layout();
    void CreateControls();
    void _CreateControls0();

    // Library list sorting (mainwindow/ListWindowListSort.cpp).
    std::function<int(int row1, int row2)> LibraryList_SortOrder(int column);

    // Library list mouse, focus and selection (mainwindow/ListWindowListMouse.cpp).
    bool LibraryList_MouseDown(int x, int y);
    void LibraryList_LostFocus();
    void LibraryList_GotFocus();

    // In-place rename (mainwindow/ListWindowListRename.cpp).
    bool LibraryList_CellKeyDown(int row, int column, const QString& key);
    void LibraryList_CellAction(int row, int column);
    void LibraryList_CellGotFocus(int row, int column);
    void LibraryList_CellLostFocus(int row, int column);

    // Row background painting (mainwindow/ListWindowListPaint.cpp).
    bool LibraryList_CellBackgroundPaint(QPainter& g, int row, int column);

    // Keys and type-ahead (mainwindow/ListWindowListKeys.cpp).
    bool LibraryList_KeyDown(const QString& key);

    // Sorting (mainwindow/ListWindowListSort.cpp).
    bool LibraryList_HeaderPressed(int column);

    // Mouse (mainwindow/ListWindowListMouse.cpp).
    bool LibraryList_CellClick(int row, int column, int x, int y);

    // Row text painting (mainwindow/ListWindowListPaint.cpp).
    bool LibraryList_CellTextPaint(QPainter& g, int row, int column, int x, int y);

    // Mouse, focus and selection (mainwindow/ListWindowListMouse.cpp).
    void LibraryList_Open();
    void LibraryList_DoubleClick();
    void LibraryList_Change();

    // Drops (mainwindow/ListWindowListDrop.cpp).
    void LibraryList_DropObject(const QList<FolderItem>& items);
    void takeDrop(const QList<FolderItem>& items); // a drop, once no sheet is up

    // Button bar (commands/ListWindowCommands.cpp).
    void AddMB_set(bool refresh);
    void AddMB_Action();
    void UpdateMB_set(bool refresh);
    void UpdateMB_Action();
    void InfoMB_set(bool refresh);
    void InfoMB_Action();
    void LockMB_set(bool refresh);

    // Lock button (locking/ListWindowPasswords.cpp).
    void LockMB_Action();

    // Buttons, path mode, launch button, context menus (commands/ListWindowCommands.cpp).
    void ThumbsMB_set(bool refresh);
    void ThumbsMB_Action();
    void ModeButton_set(int index, bool refresh);
    void ModeButton_MouseDrag(int index, int x, int y);
    void ModeButton_Open(int index);
    void ModeButton_Action(int index);
    void TestButton_Action();
    void SelectMB_set(bool refresh);
    void SelectMB_Open();
    void SelectMB_Action();
    void SelectMBIcon_Paint(QPainter& g);
    void ListContentCM_Action(const QString& item);
    void ListHeaderCM_Action(const QString& item);

    // Application-event listener (mainwindow/ListWindowListener.cpp).
    void CarbonEvents1_ApplicationShown();

    // Dock menu and modifier keys (commands/ListWindowCommands.cpp).
    QMenu* CarbonEvents1_ApplicationGetDockTileMenu();
    bool CarbonEvents1_KeyboardRawKeyModifiersChanged(int modifiers);

    // Wheel routing (mainwindow/ListWindowListener.cpp).
    bool CarbonEvents1_MouseWheelMoved(int modifiers, int axis, int delta);

    // Dock menu commands (commands/ListWindowCommands.cpp).
    bool CarbonEvents1_ProcessCommand(int attributes, int commandID, int menuRef, int menuItemIndex);

    // Timers (mainwindow/ListWindowTimers.cpp).
    void TypeTimer_Action();
    void SelectRowTimer_Action();

    // Context menu timer (commands/ListWindowCommands.cpp).
    void CMMTimer_Action();

    // Timers (mainwindow/ListWindowTimers.cpp).
    void HideTextTimer_Action();

    // Thumbnail-size slider (mainwindow/ListWindowSlider.cpp).
    void thumbResizer_Open();
    bool thumbResizer_MouseDown(int x, int y);
    void thumbResizer_valChanged();

    // Timers (mainwindow/ListWindowTimers.cpp).
    void EditCellTimer_Action();

    // Launch timer and menu handlers (commands/ListWindowCommands.cpp).
    void launcher_Action();
    void AddMenuHandlers();

    // Window events (mainwindow/ListWindowEvents.cpp).
    bool Event_KeyDown(const QString& key);
    void Event_Deactivate();
    void Event_Paint(QPainter& g);
    void Event_Close();
    void Event_Activate();

    // Menu enabling (commands/ListWindowCommands.cpp).
    void Event_EnableMenuItems();

    // Opening (mainwindow/ListWindowOpen.cpp).
    void Event_Open();

    // Background drag (mainwindow/ListWindowEvents.cpp).
    bool Event_MouseDown(int x, int y);
    void Event_MouseDrag(int x, int y);

    // Menu handlers (commands/ListWindowMenus.cpp).
    bool _FileAdd_Action();
    bool _FileRefresh_Action();
    bool _FileSelect_Action();
    bool _EditCopy_Action();
    bool _EditCut_Action();
    bool _EditPaste_Action();
    bool _EditClear_Action();
    bool _FileShowInfo_Action();
    bool _FileRevealInFinder_Action();
    bool _FileSelectViewDefaultiPhotoLibrary_Action();
    bool _FileRenameInLibraryList_Action();
    bool _FileDeleteFromLibraryList_Action();
    bool _ThumbnailsDeleteThumbnail_Action();
    bool _ThumbnailsAddAThumbnail_Action();
    bool _ThumbnailsShowThumbnails_Action();
    bool _ThumbnailsRandom_Action();
    bool _PasswordsLockLibrary_Action();
    bool _PasswordsResetPassword_Action();
    bool _PasswordsDeletePassword_Action();
    bool _PasswordsLockAllUnlockedLibraries_Action();
    bool _PasswordsLockAllMatchingLibraries_Action();
    bool _FileSearchForLibraries_Action();
    bool _FileCreateNew_Action();
    bool _FileCreateLibraryLauncher_Action();

    // Library entries (library/ListWindowLibrary.cpp).
    void DeleteItem(int row, bool flag);
    bool AddItem(const FolderItem& item, bool refresh);
    // AddItem's work without its refresh: the entry made, or nil when none was.
    FolderItem addEntry(const FolderItem& item);
    // The refresh after adding: the list rebuilt with the entry selected, the focus in the list.
    void showAddedEntry(const QString& name);
    void LaunchiPhoto(int mode);
    void RenameItem(int row);

    // Edit menu (commands/ListWindowMenus.cpp).
    void doClear();

    // Information drawer (libinfo/ListWindowInfo.cpp).
    void ShowInfo(bool show);

    // Help tags and heading menu (commands/ListWindowCommands.cpp).
    // Gives the tags to this window, the drawer and the search window (when they are made).
    void setHelpTags(bool on);
    void buildHeaderCM(int column);

    // Library entries (library/ListWindowLibrary.cpp).
    void LaunchiMovie(bool useDefault);
    void DeleteLibrary(int row);

    // Dock menu and context menu (commands/ListWindowCommands.cpp).
    void doDockMenuItem(const QString& text);
    void buildListCM(int location);

    // Album selection and paths (library/ListWindowLibrary.cpp).
    void showAlbumInIPhoto(int row);
    QString percentEncodedPath(const FolderItem& f);

    // Sorting command (commands/ListWindowCommands.cpp).
    void setLibrarySort(int column, int kind);

    // Library entries (library/ListWindowLibrary.cpp).
    bool analyzeLib(const FolderItem& folder, bool beep);
    FolderItem selectedLibrary();
    void LaunchiDVD(bool useDefault);
    void setThumbnail(int row, const FolderItem& f);

    // Row background painting (mainwindow/ListWindowListPaint.cpp).
    int widestThumb();

signals:
    // A row painted its thumbnail column with the picture of this code.
    void thumbnailShown(int code);

public:
    // Thumbnails (library/ListWindowLibrary.cpp).
    void deleteThumbnail(int row, bool flag);
    void setRandomThumbnail(int row);
    // A row's picture code (cell 2), its library folder looked at now for a built-in
    // picture when the refresh did not look (pictures were hidden).
    QString pictureCode(int row);
    // Every row's picture code looked for, as pictures are turned on.
    void lookForPictures();

    // Passwords (locking/ListWindowPasswords.cpp).
    QString createPassword(const QString& msg, bool encode, bool store);
    QString enterPassword(const QString& msg, bool returnEncoded, bool useKeychain);
    QString encodePassword(const QString& pw, int layerCount);
    QString decodePassword(const QString& stored);

    // Library entries (library/ListWindowLibrary.cpp).
    void renameLibrary(int row);
    void RefreshList(const QString& selectName, bool mount, bool keepLockStates);
    void revealInFinder(int row);

    // Launch button (commands/ListWindowCommands.cpp).
    void setLaunchButtonAppearance();

    // Passwords (locking/ListWindowPasswords.cpp).
    void deletePassword();
    void resetPassword();
    void setLockButton();

    // Library version (library/ListWindowVersion.cpp).
    int aliasFilesInFolder(const FolderItem& folder);

    // Passwords (locking/ListWindowPasswords.cpp).
    QString enterPasswordForMultiUnlock(const QString& msg, bool returnEncoded, bool useKeychain, bool& unlockAll);
    int lockedCount(bool locked);
    void lockMultipleLibraries(int row);

    // Registration (library/ListWindowRegistration.cpp).
    FolderItem GetCurrentLibrary(const QString& code);
    QString registerLibraryString(const FolderItem& f, const QString& code);
    bool setAppPrefsString(const QString& appID, const QString& key, const QString& value);
    QString getAppPrefsString(const QString& appID, const QString& key);
    // Whether the library was registered, and what the user is to be told.
    RegistrationOutcome registerLibrary(const FolderItem& f, const QString& code);
    QStringList getAppPrefsArray(const QString& appID, const QString& key);
    bool setAppPrefsArray(const QString& appID, const QString& key, const QStringList& values);

    // Launching iWeb, Aperture and revealing (library/ListWindowLaunch.cpp).
    void RevealFolderItem(const FolderItem& item);
    void LaunchiWeb(bool useDefault);

    // Saved iPhoto preferences (library/ListWindowRegistration.cpp).
    void saveIPhotoPrefsForLibraryAtIndex(int row, bool overwrite);
    int GetCurrentLibraryIndex(const QString& code);
    void saveIPhotoPrefsForLibrary(const FolderItem& item, bool overwrite);

    // Information drawer (libinfo/ListWindowInfo.cpp).
    void LoadInfo();
    void RefreshInfo();

    // Buttons (commands/ListWindowCommands.cpp).
    void updateButtons();

    // Start-up checks (library/ListWindowStartup.cpp).
    void startupChecks();
    // Makes dialog the welcome tip, its text saying whether the default library is listed.
    static void prepareWelcomeTip(class WarningDlg& dialog, bool defaultLibraryListed);

    // Information tree (libinfo/ListWindowInfo.cpp).
    void addAlbumItemRow(const PlistDictionary& album, int id);
    void updateCounts(const QString& albumType);
    void resetCounts();
    QString buildInfoString(int id);
    void addAlbumItemRow(const PlistDictionary& album);
    void storeInfoListRowData(int selectedRow, int scrollPosition);
    void saveInfoListRowData(bool clear);

    // Background drag (mainwindow/ListWindowEvents.cpp).
    int globalX();
    int globalY();

    // Button pictures (commands/ListWindowCommands.cpp).
    void buildButtons();

    // Painting (mainwindow/ListWindowEvents.cpp).
    void drawBox(QPainter& g, int x, int y, int width, int height);

    // New libraries (library/ListWindowNewLibrary.cpp).
    bool makeNewLibrary(const FolderItem& folder, bool addToList, bool makeUnique);
    int libraryCount();

    // Information tree (libinfo/ListWindowInfo.cpp).
    void loadInfoList();

    // Missing libraries (library/ListWindowMissing.cpp).
    void helpWithMissingLibrary(const FolderItem& aliasFile);
    void relinkLibrary(const FolderItem& aliasFile, const FolderItem& folder);

    // Launchers (library/ListWindowLauncher.cpp).
    void CreateLibraryLauncher(int row);

    // Information tree (libinfo/ListWindowInfo.cpp).
    int masterInfoListRow();

    // Launching Aperture (library/ListWindowLaunch.cpp).
    void LaunchAperture(bool useDefault);

protected:
    // Framework events routed to the Event_ handlers (mainwindow/ListWindowEvents.cpp).
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class ListWindow* ListWindow();
    // RefreshInfo; with onlyFocus false it describes the drawer whoever holds autoMode.
    void refreshInfo(bool onlyFocus);
    void createLibraryList();
    void createWarningLine();
    void createButtons();
    void createMenusAndListener();
    void createTimers();
    void limitToContent();
    void openControls();
    void useLeopardLook();
    void useMetalLook();
    void loadMarkerPictures();
    template <class T>
    T* findControl(const QString& name) const;

    // LoadInfo's hold of autoMode, from its start until the drawer is filled, which
    // may come after the album data has been read off the main thread.
    std::optional<Hold::Holder> m_fillingDrawer;

    // The library of the row painted last (mainwindow/ListWindowListPaint.cpp): looked
    // up once for all the row's cells in one paint of the list.
    struct PaintedTarget {
        quint64 paint = 0;
        int row = -1;
        QString entry;
        LibraryTarget target;
    };
    PaintedTarget m_paintedTarget;
    const LibraryTarget& paintedTarget(int row, const QString& entry);
};

// The accessor of the one main window: creates it, hidden, on the first call.
class ListWindow* ListWindow();
