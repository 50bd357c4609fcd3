// The application's Open event: the whole start-up, in one fixed order.
#include "core/App.h"

#include "commands/TrayMenu.h"

#include "artwork/Artwork.h"
#include "core/AppEvents.h"
#include "core/DamagedPrefs.h"
#include "core/LoginItemStep.h"
#include "core/MainModuleLog.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleProcesses.h"
#include "core/MainModuleUtilities.h"
#include "core/PrefsWindows.h"
#include "core/QuitRegistration.h"
#include "core/excetptionTracker.h"
#include "framework/Beep.h"
#include "framework/Clock.h"
#include "framework/DrawingThreads.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/FileStamp.h"
#include "framework/KeyState.h"
#include "framework/MessageBox.h"
#include "framework/OnceDrawn.h"
#include "framework/SpecialFolder.h"
#include "library/EntryTies.h"
#include "library/LibraryLaunch.h"
#include "library/LibraryRows.h"
#include "library/ListRepair.h"
#include "locking/PasswordEntry.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "mainwindow/MetalButton.h"
#include "mainwindow/VroSlider.h"
#include "platform/Bundle.h"
#include "platform/ProcessList.h"
#include "prefs/AboutWindow.h"

#include <QSet>
#include <memory>
#include <utility>

using namespace MainModule;

namespace {

class AppObjectLocator : public AppLocator {
public:
    FolderItem validateApp(const FolderItem& app, const QString& creatorCode) const override
    {
        return App()->validateApp(app, creatorCode, false);
    }
    QString getCreatorCode(const FolderItem& app) const override { return App()->getCreatorCode(app); }
};

void log(const QString& message, int level = 0)
{
    makeLogEntry(message, level);
}

// Creates a missing folder, and the folders above it; nil unless it then is a folder.
FolderItem usableFolder(const FolderItem& folder)
{
    if (!folder)
        return {};
    if (!folder.exists()) {
        if (folder.parent() && !folder.parent().exists())
            usableFolder(folder.parent());
        folder.createAsFolder();
    }
    return folder.exists() && folder.isDirectory() ? folder : FolderItem();
}

FolderItem programFolderPlace()
{
    return SpecialFolder::Preferences().child(QStringLiteral("Shelvana"));
}

FolderItem listFolderPlace(const FolderItem& programFolder)
{
    return programFolder.child(QStringLiteral("SVList"));
}

// A start-up that cannot have its files ends here; the settings were never read,
// so the quit writes none.
void failStartup(const QString& message)
{
    Beep::beep();
    MessageBox::show(message);
    QCoreApplication::quit();
}

// The running version, from the bundle's Info.plist, which the build writes from
// the project's version: the build number is that version as one number.
QString longVersion()
{
    return QStringLiteral("Shelvana ") + Bundle::shortVersion(Bundle::ownBundle());
}

int buildNumber()
{
    return Bundle::buildVersion(Bundle::ownBundle()).toInt();
}

void startLogging()
{
    const Qt::KeyboardModifiers held = KeyState::modifiers();
    if (KeyState::commandKey(held) && KeyState::optionKey(held)) {
        logMode = 1;
        log(QStringLiteral("Application Startup (Enter App.Open)"), 1);
        logMode = 2;
        log(longVersion() + QStringLiteral(", Build ") + QString::number(buildNumber()));
    } else {
        logMode = 0;
    }
}

PrefsWindowState applyDefaults()
{
    PrefsWindowState state = PrefsWindows::defaults();
    whichPrefsPage = 0;
    resetPrefs(-1);
    searchList = FDSearchList;
    pathMode = 1;
    log(QStringLiteral("Setting path mode."));
    PrefsWindows::apply(state);
    launchCount = 1;
    log(QStringLiteral("Preferences set to default values."));
    return state;
}

PrefsWindowState readPreferences(const FolderItem& file)
{
    const DamagedPrefs::Found found = DamagedPrefs::read(file);
    const std::optional<QByteArray>& bytes = found.bytes;
    if (found.exists) {
        log(QStringLiteral("Reading Preferences file..."));
        log(bytes ? PrefsFile::dumpText(QStringLiteral("Preferences at Launch:"), *bytes)
                  : QStringLiteral("Could not load preferences: PrefsStream = Nil"));
        log(QStringLiteral("Preferences file read."), -1);
    } else {
        log(QStringLiteral("Preferences file not found.  Setting preferences to default values."));
    }
    if (!bytes)
        return applyDefaults();
    const PrefsWindowState state = PrefsFile::read(PrefsFile::splitLines(*bytes), PrefsWindows::limits(),
                                                   AppObjectLocator());
    PrefsWindows::apply(state);
    return state;
}

// A list with a selected row gets its saved scroll position back; one without
// starts at the top with nothing selected.
void restoreScrollPosition(ListBox3* list, int position)
{
    if (list->ListIndex() >= 0) {
        list->setScrollPosition(position);
    } else {
        list->setScrollPosition(0);
        list->setListIndex(-1);
    }
}

// The list folder's sidecars as the start's refresh read them, for the next start's.
QString keptSidecarsFile()
{
    return App()->prefsFolder.posixPath() + QStringLiteral("/SVList Sidecars");
}

void loadLibraryList(class ListWindow* window, const PrefsWindowState& state)
{
    ListBox3* list = window->LibraryList();
    list->setFocus();
    Hold::Holder quiet(list->disableChange);
    log(QStringLiteral("Loading Library List."));
    LibraryRows::restoreSidecars(keptSidecarsFile());
    const qint64 began = FileStamp::clockNs();
    window->startReadings.noteRefreshBegins();
    window->RefreshList(state.selectedEntry, AttemptMountAtStartup, false);
    window->startReadings.noteRefresh(window->shownInputs, began);
    LibraryRows::keepSidecars(keptSidecarsFile());
    quiet.release();
    restoreScrollPosition(list, state.listScroll);
    if (IL)
        restoreScrollPosition(IL, state.infoListScroll);
}

// The keychain accounts the rows keep their passwords under.
QSet<QString> listedAccounts(const ListBox3& list)
{
    QSet<QString> accounts;
    for (int row = 0; row < list.ListCount(); ++row)
        accounts.insert(list.Cell(row, LibraryRows::AccountCell));
    accounts.remove(QString());
    return accounts;
}

// The keychain removals an earlier run kept are tried again once the start is over,
// against the rows the start built: no entry's files are read again for them.
void retryKeychainRemovalsAfterStart(class ListWindow* window, const QString& listFolder)
{
    QMetaObject::invokeMethod(
        window,
        [window, listFolder] {
            PasswordEntry::retryKeychainRemovals(listFolder, listedAccounts(*window->LibraryList()));
        },
        Qt::QueuedConnection);
}

// Older systems have no menu-bar companion from here on; the companion and its
// login item were brought into line with the preferences before this test.
void checkOSVersion()
{
    log(QStringLiteral("Checking OS version."));
    if (dOSVersion() < 10.4) {
        ShvMMode = false;
        ShvMLogin = false;
        ShvMApp = FolderItem();
    }
}

void synchronizeMenuCompanion()
{
    log(QStringLiteral("Synchronizing ShvM."));
    const bool running = isAppRunning(ShvMCreatorCode);
    if (ShvMMode && !running && ShvMApp)
        Bundle::launch(ShvMApp.posixPath(), {}, true);
    else if (!ShvMMode && running)
        ShvMMode = true;

    log(QStringLiteral("Synchronizing ShvM and Login Items."));
    if (ShvMLogin)
        log(QStringLiteral("ShvMLogin=True"));
    if (!ShvMApp || App()->isAppInLoginItems(ShvMApp) == ShvMLogin)
        return;
    const QString path = ShvMApp.absolutePath();
    if (ShvMLogin)
        log(QStringLiteral("ShvMApp not in LogIn Items.  Adding it. (") + FileName::shown(path) + QStringLiteral(")."));
    else
        log(QStringLiteral("ShvMApp in LogIn Items.  Removing it. (") + FileName::shown(path) + QStringLiteral(")."));
    // A change that could not be made is told once: the setting then follows the
    // login items, so the next start does not try it again.
    LoginItemStep::change(ShvMApp, ShvMLogin, ListWindow(), [](bool present) { ShvMLogin = present; });
}

void logReplacedRegisterOnQuitLibrary(const QString& replaced, const QString& by)
{
    const QString text = QStringLiteral("The library registered at quit, \"%1\", is not listed; %2 takes its place.")
                             .arg(FileName::shown(replaced),
                                  by.isEmpty() ? QStringLiteral("none") : u'"' + FileName::shown(by) + u'"');
    qWarning("%s", qUtf8Printable(text));
    log(text);
}

// The setting follows its entry into today's list folder (see EntryTies::listedEntry);
// one that names no entry there is replaced, and the log says by what.
void verifyRegisterOnQuitLibrary(class ListWindow* window)
{
    log(QStringLiteral("Verifying RegOnQuitLib."));
    const QString listed = EntryTies::listedEntry(registerOnQuitLib, App()->ListFolder.posixPath());
    if (!listed.isEmpty()) {
        registerOnQuitLib = listed;
        return;
    }
    const QString replaced = registerOnQuitLib;
    registerOnQuitLib = QuitRegistration::defaultLibraryEntry(QuitRegistration::libraryRows(), App()->ListFolder,
                                                              window->defaultLibrary);
    if (!replaced.isEmpty())
        logReplacedRegisterOnQuitLibrary(replaced, registerOnQuitLib);
    if (registerOnQuitLib.isEmpty())
        ResetDefault = false;
}

} // namespace

QString programFolderPath()
{
    return programFolderPlace().posixPath();
}

QString handOverFolderPath()
{
    return programFolderPlace().child(QStringLiteral("SVHandOver")).posixPath();
}

QString startListFolderPath()
{
    return listFolderPlace(programFolderPlace()).posixPath();
}

void App::Open()
{
    Open(FileCalls::ListingAhead(startListFolderPath()), ProcessList::Look::begin());
}

void App::Open(const FileCalls::ListingAhead& listFolder, ProcessList::Look processes,
               const std::function<void()>& dressWindow)
{
    // The timed button pushes below wait without letting events in: activation,
    // hand-overs, quit requests and timers run once the start-up is complete.
    const Clock::EventsHeld held;
    // The steps that ask which applications run share one look at the processes:
    // the first of them asks only after the repair, the window and the preferences.
    const ProcessList::Snapshot snapshot(processes);
    // So do the questions about applications, until the window is first drawn.
    auto applications = std::make_shared<Bundle::SameLook>();
    try {
        PrefsWindows::forget();
        prefsFolder = usableFolder(programFolderPlace());
        if (!prefsFolder)
            return failStartup(QStringLiteral("Could Not Find/Create Prefs Folder."));
        // The list folder is the one the head start lists, the child of prefsFolder.
        ListFolder = usableFolder(FolderItem(listFolder.folder()));
        if (!ListFolder)
            return failStartup(QStringLiteral("Could Not Find/Create Libraries Folder."));
        const FolderItem prefsFile = prefsFolder.child(QStringLiteral("SV Prefs"));
        if (!prefsFile)
            return failStartup(QStringLiteral("Could Not Find/Create Preferences File."));
        FDlogFile = prefsFolder.child(QStringLiteral("SV Log"));
        logFile = FDlogFile;
        startLogging();
        ListRepair::run(listFolder,
                        {ListFolder.posixPath(), prefsFolder.posixPath(), SpecialFolder::Preferences().posixPath()});

        class ListWindow* window = ListWindow();
        if (logMode > 0)
            LibraryLaunch::showStatus(*window, QStringLiteral("Logging Enabled"));
        minRowHeight = 36;
        libListHasFocus = true;
        numericVersion = buildNumber();
        AboutWindow::giveVersionTexts(Bundle::shortVersion(Bundle::ownBundle()), numericVersion);
        log(QStringLiteral("Text Converter initialized (App.Open)"));
        windowBackground = dOSVersion() >= 10.3 ? WindowBGPanther() : WindowBGJaguar();
        log(QStringLiteral("Background pattern set (App.Open)"));
        initDefaults();
        ShvMApp = FDShvMApp;
        ShvMCreatorCode = FDShvMCreatorCode;
        if (dressWindow)
            dressWindow();
        const PrefsWindowState state = readPreferences(prefsFile);

        log(QStringLiteral("Initializing Launch Button images."));
        initLaunchButtonPics();
        if (window->thumbNailMode) {
            log(QStringLiteral("Enabling Thumbnail display."));
            window->ThumbsMB()->programPush(0.15);
        }
        loadLibraryList(window, state);
        window->setHelpTags(HelpTags);
        window->thumbResizer()->setValue(window->libListRowHeight, false);
        log(QStringLiteral("Updating buttons status."));
        window->updateButtons();
        log(QStringLiteral("Showing List Window."));
        showMainWindow();
        DrawingThreads::startSharedRestOnceDrawn(window);
        OnceDrawn::run(window, [look = std::exchange(applications, nullptr)] {});
        retryKeychainRemovalsAfterStart(window, ListFolder.posixPath());
        installTrayMenu();
        if (state.drawerOpen) {
            log(QStringLiteral("Opening Info Panel."));
            window->InfoMB()->programPush(0.15);
        }
        log(QStringLiteral("Performing Startup Checks."));
        window->startupChecks();
        synchronizeMenuCompanion();
        checkOSVersion();
        verifyRegisterOnQuitLibrary(window);
        window->startReadings.noteProcesses(snapshot.look());
        log(QStringLiteral("Application Startup (Exit App.Open)"), -1);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.Open");
    }
}
