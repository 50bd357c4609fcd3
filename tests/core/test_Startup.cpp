// The start-up: folders, the logging switch, reading "SV Prefs" or the defaults,
// and the quit that writes it again.
#include "MemoryKeychain.h"
#include "ModalCloser.h"
#include "RecordedWarnings.h"
#include "TestHome.h"
#include "WaitUntil.h"
#include "artwork/Artwork.h"
#include "artwork/generator/ProgramIcon.h"
#include "core/App.h"
#include "core/AppEvents.h"
#include "core/MainModuleLog.h"
#include "core/MainModulePrefs.h"
#include "core/Menu.h"
#include "core/PrefsFile.h"
#include "framework/Beep.h"
#include "framework/Clock.h"
#include "framework/FileCalls.h"
#include "framework/KeyState.h"
#include "framework/MessageBox.h"
#include "libinfo/InfoDrawer.h"
#include "locking/KeychainRemovals.h"
#include "locking/PasswordEntry.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "mainwindow/ListWindowPlacements.h"
#include "mainwindow/MetalButton.h"
#include "platform/Bundle.h"
#include "platform/OSVersion.h"
#include "platform/ProcessList.h"
#include "search/LibSearchWindow.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <vector>

using namespace MainModule;

namespace {

class StartupTest : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        MessageBox::setHook([this](const QString& text) { messages << text; });
        Beep::setHook([this] { ++beeps; });
        KeyState::setFake(Qt::NoModifier);
        App()->QuittingNow = false;
    }
    void TearDown() override
    {
        MessageBox::setHook({});
        Beep::setHook({});
        KeyState::setFake(std::nullopt);
        TestHome::TearDown();
    }
    // Starts the program, closing the sheets a first start greets the user with.
    static void openApp()
    {
        const ModalCloser closer;
        App()->Open();
    }
    QString prefsPath() const { return home() + "/Library/Preferences/Shelvana/SV Prefs"; }
    QStringList storedLines() const
    {
        QFile file(prefsPath());
        return file.open(QIODevice::ReadOnly) ? PrefsFile::splitLines(file.readAll()) : QStringList();
    }

    QStringList messages;
    int beeps = 0;
};

TEST_F(StartupTest, FirstStartMakesItsFoldersAndTakesTheDefaults)
{
    openApp();
    EXPECT_TRUE(messages.isEmpty());
    for (const QString& folder : {App()->prefsFolder.posixPath(), App()->ListFolder.posixPath()}) {
        const QFileInfo info(folder);
        EXPECT_TRUE(info.isDir()) << folder.toStdString();
        EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);
    }
    EXPECT_EQ(App()->ListFolder.posixPath(), home() + "/Library/Preferences/Shelvana/SVList");
    EXPECT_EQ(launchCount, 2) << "the first start's About window counts the launch";
    EXPECT_EQ(pathMode, 1);
    EXPECT_EQ(logMode, 0);
    EXPECT_EQ(ListWindow()->contentArea()->width(),
              std::max(PrefsFile::minMainWidth, ListWindowPlacements::minimumSize().width()));
    EXPECT_EQ(ListWindow()->contentArea()->height(), ListWindowPlacements::minimumSize().height() + 50);
    EXPECT_TRUE(ListWindow()->isVisible());
    EXPECT_FALSE(ResetDefault) << "no register-on-quit library, so no reset at quit";
}

TEST_F(StartupTest, FirstStartIsCentredOnTheMainScreen)
{
    openApp();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = ListWindow()->geometry();
    EXPECT_LE((frame.center() - area.center()).manhattanLength(), 2)
        << frame.x() << "," << frame.y() << " in " << area.width() << "x" << area.height();
    App()->CancelClose();
    EXPECT_EQ(storedLines().value(0), QStringLiteral("%1,%2,600,325").arg(frame.top()).arg(frame.left()))
        << "the frame the window really has, at least 600 wide";
}

// The window's limits (600 x 275 to 1000 x 900) win over the stored frame, and the
// quit stores the frame the window really has.
TEST_F(StartupTest, StoredFrameIsKeptWithinTheWindowsLimits)
{
    const struct {
        const char* stored;
        QSize content;
    } cases[] = {
        {"20,30,400,500", {600, 500}},
        {"20,30,550,100", {600, 275}},
        {"40,50,700,500", {700, 500}},
    };
    for (const auto& c : cases) {
        QStringList lines(PrefsFile::lineCount);
        lines[0] = c.stored;
        writeFile("Library/Preferences/Shelvana/SV Prefs", PrefsFile::joinLines(lines));
        App()->QuittingNow = false;
        openApp();
        EXPECT_EQ(ListWindow()->contentArea()->size(), c.content) << c.stored;
        App()->CancelClose();
        const QStringList frame = storedLines().value(0).split(',');
        ASSERT_EQ(frame.size(), 4) << c.stored;
        EXPECT_EQ(QSize(frame[2].toInt(), frame[3].toInt()), c.content) << c.stored;
    }
}

// A stored frame the screen cannot show as it is (larger than the screen, at 0,0,
// beyond an edge, any numbers) opens with the whole window, frame and all, on the
// screen, still within the window's limits.
TEST_F(StartupTest, StoredFrameOpensWhereTheUserCanReachIt)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const char* stored : {"20,30,2000,2000", "0,0,600,325", "-400,-900,600,325", "9000,5000,700,400",
                               "99999999999,-99999999999,0,-7"}) {
        QStringList lines(PrefsFile::lineCount);
        lines[0] = stored;
        writeFile("Library/Preferences/Shelvana/SV Prefs", PrefsFile::joinLines(lines));
        App()->QuittingNow = false;
        openApp();
        const QRect frame = ListWindow()->frameGeometry();
        EXPECT_TRUE(area.contains(frame))
            << stored << ": " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        const QSize content = ListWindow()->contentArea()->size();
        EXPECT_EQ(content, content.expandedTo({600, 275}).boundedTo({1000, 900})) << stored;
        App()->CancelClose();
    }
}

// The start-up's timed button pushes (thumbnails on, drawer open) let nothing else
// run in the middle of it: a timer that is due waits until the start-up is over.
TEST_F(StartupTest, NothingRunsInsideTheStartupsButtonPushes)
{
    QStringList lines(PrefsFile::lineCount);
    lines[6] = "true";   // drawer open
    lines[30] = "true";  // thumbnail mode
    lines[22] = "5";     // not a first start: no About window
    lines[25] = "true";  // no welcome tip
    lines[34] = "false"; // no version check
    writeFile("Library/Preferences/Shelvana/SV Prefs", PrefsFile::joinLines(lines));
    bool openReturned = false;
    std::optional<bool> timerSawOpenReturned;
    QTimer::singleShot(0, [&] { timerSawOpenReturned = openReturned; });
    openApp();
    openReturned = true;
    EXPECT_FALSE(timerSawOpenReturned.has_value()) << "the timer ran inside the start-up";
    waitUntil([&] { return timerSawOpenReturned.has_value(); });
    EXPECT_EQ(timerSawOpenReturned, std::optional<bool>(true));
}

// What the start restores through the bar's buttons is in place when the start
// returns, before the window's first activation, while the buttons still refuse a
// click; and the quit writes it back.
TEST_F(StartupTest, WhatTheStartRestoresThroughTheButtonsIsThereAtOnce)
{
    const struct {
        const char* what;
        int line; // index in the file
        const char* value;
        std::function<bool()> restored;
    } cases[] = {
        {"a drawer saved open", 6, "true",
         [] { return ListWindow()->InfoMB()->value && existingInfoDrawer() && existingInfoDrawer()->isVisible(); }},
        {"thumbnail mode", 30, "true",
         [] {
             return ListWindow()->thumbNailMode && ListWindow()->ThumbsMB()->value
                 && ListWindow()->LibraryList()->DefaultRowHeight() == ListWindow()->libListRowHeight;
         }},
        {"path mode 3", 5, "3",
         [] { return MainModule::pathMode == 3 && ListWindow()->LibraryList()->DefaultRowHeight() == 36; }},
    };
    App()->MakeAlias(FolderItem(makeDir("Pictures/Trip")), FolderItem(makeDir("Library/Preferences/Shelvana/SVList")));
    for (const auto& c : cases) {
        QStringList lines(PrefsFile::lineCount);
        lines[22] = "5";     // not a first start: no About window
        lines[25] = "true";  // no welcome tip
        lines[34] = "false"; // no version check
        lines[c.line] = c.value;
        writeFile("Library/Preferences/Shelvana/SV Prefs", PrefsFile::joinLines(lines));
        App()->QuittingNow = false;
        openApp();
        EXPECT_TRUE(c.restored()) << c.what << ": when the start returns";
        waitUntil([] { return ListWindow()->isActiveWindow; });
        EXPECT_TRUE(c.restored()) << c.what << ": once active";
        App()->CancelClose();
        EXPECT_EQ(storedLines().value(c.line), c.value) << c.what << ": written back";
    }
}

TEST_F(StartupTest, EachQuitWritesTheFileAndEachStartCountsOneMore)
{
    for (int run = 1; run <= 3; ++run) {
        App()->QuittingNow = false;
        openApp();
        EXPECT_EQ(launchCount, run + 1) << "the first start's About window counted one more";
        EXPECT_FALSE(App()->CancelClose());
        EXPECT_TRUE(App()->QuittingNow);
        QFile file(prefsPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(bytes.count('\r'), PrefsFile::lineCount);
        EXPECT_TRUE(bytes.endsWith('\r'));
        EXPECT_FALSE(bytes.contains('\n'));
        EXPECT_EQ(storedLines()[22], QString::number(run + 1));
    }
}

// An "SV Prefs" that the user keeps in a folder of their own, linked into place, is
// read and written there: the quit keeps the link.
TEST_F(StartupTest, AQuitWritesThroughALinkedPreferencesFileTheUserOwns)
{
    QStringList lines(PrefsFile::lineCount);
    lines[22] = "41";
    const QString target = writeFile("dotfiles/SV Prefs", PrefsFile::joinLines(lines));
    makeDir("Library/Preferences/Shelvana");
    ASSERT_TRUE(QFile::link("../../../dotfiles/SV Prefs", prefsPath()));
    openApp();
    EXPECT_EQ(launchCount, 42);
    EXPECT_FALSE(App()->CancelClose());
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
    EXPECT_TRUE(QFileInfo(prefsPath()).isSymLink());
    EXPECT_EQ(QFileInfo(prefsPath()).canonicalFilePath(), QFileInfo(target).canonicalFilePath());
    EXPECT_EQ(contentsOf(target).count('\r'), PrefsFile::lineCount);
    EXPECT_EQ(PrefsFile::splitLines(contentsOf(target))[22], "42");
}

// A start that reads the file and a quit that writes it again keep every line,
// except the launch count, which grows by one.
TEST_F(StartupTest, StartAndQuitKeepEveryLine)
{
    QStringList lines = {
        "40,50,700,400",
        "4.333333*, 1*",
        "",
        "",
        "",
        "2",
        "false",
        "3",
        "false",
        "true",
        "false",
        "false",
        "true",
        "false",
        "true",
        "2",
        "0",
        "1",
        "-1,1",
        "2,1",
        "false",
        "17",
        "41",
        "true",
        "false",
        "true",
        "false",
        "false",
        "0;0",
        "",
        "false",
        "40",
        "1",
        "false",
        "false",
        "/srv/photos:/media/Pictures",
        "60,70,500,300",
        "200, 300",
        "*",
        "1",
        "",
        "true",
        "250",
        "true",
        "false",
        "false",
        home() + "/Library/Preferences/Shelvana/SVList/Family",
        "",
    };
    ASSERT_EQ(lines.size(), PrefsFile::lineCount);
    writeFile("Library/Preferences/Shelvana/SV Prefs", PrefsFile::joinLines(lines));
    // The register-on-quit setting names an entry of the list.
    ASSERT_TRUE(QFile::link(makeDir("Libraries/Family"), makeDir("Library/Preferences/Shelvana/SVList") + "/Family"));
    openApp();
    App()->CancelClose();

    const QStringList written = storedLines();
    lines[1] = "4.333333*, 1*" + QString(", 0").repeated(ListWindow()->LibraryList()->ColumnCount() - 2);
    lines[22] = "42";
    // Application lines without an application are written as the factory location.
    for (int line : {3, 4, 30, 41, 48})
        lines[line - 1] = written[line - 1].startsWith("/Applications/") ? written[line - 1] : "?";
    for (int i = 0; i < PrefsFile::lineCount; ++i)
        EXPECT_EQ(written[i], lines[i]) << "line " << i + 1;
}

// The drawer and the search window are made when first used, not at start. Their
// saved state waits: a quit before then writes it back as read, and a window made
// after the start shows it, as one made at start would have.
TEST_F(StartupTest, DrawerAndSearchWindowTakeTheirSavedStateWhenFirstUsed)
{
    QStringList lines(PrefsFile::lineCount);
    lines[4] = "Trip";           // selected entry
    lines[6] = "false";          // drawer closed
    lines[13] = "true";          // help tags
    lines[22] = "5";             // not a first start: no About window
    lines[25] = "true";          // no welcome tip
    lines[34] = "false";         // no version check
    lines[36] = "60,70,600,320"; // search window frame
    lines[37] = "200, 300";      // results columns
    lines[38] = "*";             // locations columns
    lines[39] = "1";             // the Results page
    lines[42] = "250";           // drawer height
    writeFile("Library/Preferences/Shelvana/SV Prefs", PrefsFile::joinLines(lines));
    // An empty list's message is drawn in the drawer too: the list holds a library.
    App()->MakeAlias(FolderItem(makeDir("Pictures/Trip")), FolderItem(makeDir("Library/Preferences/Shelvana/SVList")));
    const auto expectSavedStateWritten = [&](const char* when) {
        App()->CancelClose();
        const QStringList written = storedLines();
        for (int line : {37, 38, 39, 40, 43})
            EXPECT_EQ(written.value(line - 1), lines[line - 1]) << when << ", line " << line;
    };

    openApp();
    EXPECT_EQ(existingInfoDrawer(), nullptr);
    EXPECT_EQ(existingLibSearchWindow(), nullptr);
    EXPECT_EQ(IL, nullptr);
    expectSavedStateWritten("windows never made");

    App()->QuittingNow = false;
    openApp();
    ASSERT_TRUE(waitUntil([] { return ListWindow()->isActiveWindow; }));
    ListWindow()->InfoMB()->Push(0);
    class InfoDrawer* drawer = existingInfoDrawer();
    ASSERT_NE(drawer, nullptr);
    EXPECT_TRUE(drawer->isVisible());
    EXPECT_EQ(drawer->Height(), 250);
    EXPECT_EQ(IL, drawer->InfoList());
    EXPECT_EQ(drawer->InfoST()->toolTip(), "Additional information for the item selected in the Source List");

    ListWindow()->_FileSearchForLibraries_Action();
    class LibSearchWindow* search = existingLibSearchWindow();
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->isVisible());
    const QRect frame = search->geometry();
    EXPECT_EQ(frame.topLeft(), QPoint(70, 60));
    EXPECT_EQ(search->centralWidget()->size(), QSize(600, 320));
    EXPECT_EQ(search->TabPanel1->currentIndex(), 1);
    EXPECT_EQ(search->totalST->toolTip(), "Total number of Libraries found");
    expectSavedStateWritten("windows made after the start");
    search->hide();
}

TEST_F(StartupTest, OlderSystemsTakeTheOlderBackground)
{
    OSVersion::setVersionString("Mac OS X 10.2.8");
    openApp();
    EXPECT_EQ(windowBackground, WindowBGJaguar());
    OSVersion::setVersionString("Mac OS X 10.3");
    openApp();
    EXPECT_EQ(windowBackground, WindowBGPanther());
    OSVersion::setVersionString("");
}

// Task bars and window switchers match windows to the menu entry by the desktop file
// name and the window class (the application name), and show the icon.
TEST_F(StartupTest, WindowsCarryTheProgramIconAndTheMenuEntrysNames)
{
    EXPECT_EQ(QGuiApplication::desktopFileName(), "shelvana");
    EXPECT_EQ(QCoreApplication::applicationName(), "Shelvana");
    const QIcon icon = ListWindow()->windowIcon();
    ASSERT_FALSE(icon.isNull());
    QList<QSize> sizes;
    for (int size : windowIconSizes) {
        sizes << QSize(size, size);
        const QImage drawn = icon.pixmap(QSize(size, size), 1.0).toImage();
        EXPECT_EQ(drawn.size(), QSize(size, size)) << size;
        EXPECT_EQ(qAlpha(drawn.pixel(size / 2, size / 2)), 255) << size;
    }
    // The window manager is handed these alone; larger sizes come from the icon theme.
    EXPECT_EQ(icon.availableSizes(), sizes);
}

TEST_F(StartupTest, MissingFoldersEndTheStart)
{
    struct Case {
        const char* blocker; // a file where a folder belongs
        const char* message;
    };
    const Case cases[] = {
        {"Library/Preferences/Shelvana/SVList", "Could Not Find/Create Libraries Folder."},
        {"Library/Preferences/Shelvana", "Could Not Find/Create Prefs Folder."},
    };
    for (const auto& c : cases) {
        QDir(home() + "/Library").removeRecursively();
        writeFile(c.blocker, "not a folder");
        messages.clear();
        beeps = 0;
        openApp();
        EXPECT_EQ(messages, QStringList{c.message});
        EXPECT_EQ(beeps, 1);
        App()->CancelClose();
        EXPECT_FALSE(QFile::exists(prefsPath())) << "settings never read are never written";
        EXPECT_FALSE(App()->QuittingNow);
    }
}

// The list folder is the one the head start listed: the start neither works out a
// folder of its own nor lists another.
TEST_F(StartupTest, TheListFolderIsTheOneTheHeadStartListed)
{
    const struct {
        const char* what;
        bool holdsAnEntry;
    } cases[] = {
        {"a missing folder is made", false},
        {"a folder's entries are the list's", true},
    };
    for (const auto& c : cases) {
        QDir(home() + "/Elsewhere").removeRecursively();
        const QString listFolder = home() + "/Elsewhere/Lists/SVList";
        if (c.holdsAnEntry) {
            const QString library = makeDir("Elsewhere/Trip");
            makeDir("Elsewhere/Lists/SVList");
            ASSERT_TRUE(QFile::link(library, listFolder + "/Trip")) << c.what;
        }
        App()->QuittingNow = false;
        {
            const ModalCloser closer;
            App()->Open(FileCalls::ListingAhead(listFolder), ProcessList::Look::begin());
        }
        EXPECT_TRUE(messages.isEmpty()) << c.what;
        EXPECT_EQ(App()->ListFolder.posixPath(), listFolder) << c.what;
        EXPECT_TRUE(QFileInfo(listFolder).isDir()) << c.what;
        ListBox3* list = ListWindow()->LibraryList();
        EXPECT_EQ(list->ListCount() > 0 && list->Cell(0, 0) == "Trip", c.holdsAnEntry) << c.what;
        App()->CancelClose();
    }
}

// The window is dressed (its menu bar made, which waits for the desktop's fonts) before
// the preferences place it: the stored height is the content's, under the bar.
TEST_F(StartupTest, TheWindowIsDressedBeforeThePreferencesPlaceIt)
{
    QStringList lines(PrefsFile::lineCount);
    lines[0] = "40,50,700,500";
    writeFile("Library/Preferences/Shelvana/SV Prefs", PrefsFile::joinLines(lines));
    std::optional<bool> shownThen;
    {
        const ModalCloser closer;
        App()->Open(FileCalls::ListingAhead(startListFolderPath()), ProcessList::Look::begin(), [&] {
            shownThen = ListWindow()->isVisible();
            ListWindow()->setMenuBar(Menu()->createMenuBar(ListWindow()));
        });
    }
    EXPECT_EQ(shownThen, false);
    EXPECT_EQ(ListWindow()->contentArea()->size(), QSize(700, 500));
    App()->CancelClose();
    EXPECT_EQ(storedLines().value(0).section(',', 2), "700,500");
    ListWindow()->setMenuBar(nullptr);
}

TEST_F(StartupTest, NoPreferencesFileEverStopsTheStart)
{
    QByteArray good;
    for (int i = 0; i < PrefsFile::lineCount; ++i)
        good += "true\r";
    const std::vector<std::pair<const char*, QByteArray>> files = {
        {"empty", ""},
        {"short", "20,30,400,300\r4*,1*\r"},
        {"over-long", good + QByteArray("junk\r").repeated(100)},
        {"binary", QByteArray::fromHex("00ff10fe0d0d80c3280a7f")},
        {"hand-edited", "1,1,1,1\n, \n\n\nEntry\n9\ntrue\n99\n\n\n\n\n\n\n\n\n\n42\n\n\n\n-5\n"},
    };
    for (const auto& [name, bytes] : files) {
        writeFile("Library/Preferences/Shelvana/SV Prefs", bytes);
        EXPECT_NO_THROW(openApp()) << name;
        EXPECT_TRUE(messages.isEmpty()) << name;
        EXPECT_GE(pathMode, 0) << name;
        EXPECT_LE(pathMode, 3) << name;
        EXPECT_GE(ListWindow()->contentArea()->width(), PrefsFile::minMainWidth) << name;
        EXPECT_TRUE(ListWindow()->isVisible()) << name;
    }
}

// A "SV Prefs" the program cannot take as it stands is kept beside itself before
// the quit writes the file anew, and the log says why; a short file is no damage.
TEST_F(StartupTest, DamagedPreferencesAreKeptAsideFirst)
{
    QByteArray good;
    for (int i = 0; i < PrefsFile::lineCount; ++i)
        good += "true\r";
    QByteArray random(4096, Qt::Uninitialized);
    std::mt19937 generator(25);
    for (char& byte : random)
        byte = char(generator());
    const auto write = [this](const QByteArray& bytes) {
        return [this, bytes](const QString&) { writeFile("Library/Preferences/Shelvana/SV Prefs", bytes); };
    };
    const struct {
        const char* what;
        std::function<void(const QString& path)> make;
        const char* why; // nullptr: nothing kept aside
    } cases[] = {
        {"random bytes", write(random), "no UTF-8"},
        {"not UTF-8", write(good + "\xff\xfe"), "no UTF-8"},
        {"2 MB", write(QByteArray(2 << 20, 'x')), "larger than 1048576 bytes"},
        {"over 48 lines", write(good + "junk\r"), "more than 48"},
        {"folder", [](const QString& path) { QDir().mkpath(path); }, "is a folder"},
        {"FIFO", [](const QString& path) { ::mkfifo(QFile::encodeName(path).constData(), 0600); }, "is a FIFO"},
        {"short", write("20,30,400,300\r4*,1*\r"), nullptr},
    };
    const QString folder = home() + "/Library/Preferences/Shelvana";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        c.make(prefsPath());
        struct stat before {};
        ::lstat(QFile::encodeName(prefsPath()).constData(), &before);
        const bool regular = S_ISREG(before.st_mode); // a FIFO is not opened here: that would wait
        const QByteArray bytes = regular ? contentsOf(prefsPath()) : QByteArray();
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        App()->QuittingNow = false;
        openApp();
        EXPECT_TRUE(ListWindow()->isVisible());
        App()->CancelClose();
        qInstallMessageHandler(previous);

        EXPECT_EQ(messages, QStringList());
        EXPECT_EQ(storedLines().size(), PrefsFile::lineCount) << "the quit wrote the file";
        const QStringList aside = QDir(folder).entryList({"SV Prefs (unreadable *)"}, QDir::AllEntries | QDir::System);
        if (!c.why) {
            EXPECT_EQ(aside, QStringList());
            continue;
        }
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(QRegularExpression(R"(^SV Prefs \(unreadable \d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d\)$)")
                        .match(aside[0])
                        .hasMatch())
            << qPrintable(aside[0]);
        struct stat kept {};
        ASSERT_EQ(::lstat(QFile::encodeName(folder + "/" + aside[0]).constData(), &kept), 0);
        EXPECT_EQ(kept.st_mode & S_IFMT, before.st_mode & S_IFMT);
        if (regular) {
            EXPECT_EQ(contentsOf(folder + "/" + aside[0]), bytes);
        }
        EXPECT_EQ(warnings.filter(c.why).size(), 1) << qPrintable(warnings.join('\n'));
    }
}

// A damaged "SV Prefs" that cannot be kept aside (here every name it could take
// is taken) is not written over; the quit says so.
TEST_F(StartupTest, PreferencesThatCannotBeKeptAsideAreNotWrittenOver)
{
    writeFile("Library/Preferences/Shelvana/SV Prefs", "\xff\xfe not text");
    // The name it would be kept under takes the program's clock, stopped here at a moment of the test's own.
    Clock::setFakeRealtimeNs(QDateTime(QDate(2009, 1, 6), QTime(9, 41, 7)).toMSecsSinceEpoch() * 1000000);
    const auto clockRuns = qScopeGuard([] { Clock::setFakeRealtimeNs(std::nullopt); });
    makeDir("Library/Preferences/Shelvana/SV Prefs (unreadable 2009-01-06 09.41.07)");
    openApp();
    EXPECT_FALSE(App()->CancelClose());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(
        messages[0].startsWith("Preferences could not be saved: " + prefsPath() + " cannot be read as it stands"))
        << qPrintable(messages[0]);
    EXPECT_TRUE(messages[0].contains(") and could not be kept aside (")) << qPrintable(messages[0]);
    EXPECT_TRUE(App()->QuittingNow) << "the quit goes on";
    EXPECT_EQ(contentsOf(prefsPath()), "\xff\xfe not text");
}

TEST_F(StartupTest, CommandAndOptionAtStartKeepALog)
{
    const QString logPath = home() + "/Library/Preferences/Shelvana/SV Log";
    KeyState::setFake(Qt::ControlModifier);
    openApp();
    EXPECT_EQ(logMode, 0);
    EXPECT_FALSE(QFile::exists(logPath)) << "Command alone keeps no log";

    KeyState::setFake(Qt::ControlModifier | Qt::AltModifier);
    openApp();
    EXPECT_EQ(logMode, 2);
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.section('\r', 0, 0).endsWith("Application Startup (Enter App.Open)"));
    EXPECT_TRUE(text.contains("Preferences file not found.  Setting preferences to default values."));
    EXPECT_TRUE(text.contains("\tLoading Library List."));
    EXPECT_TRUE(text.endsWith("Application Startup (Exit App.Open)\r"));
    EXPECT_EQ(ListWindow()->WarningST()->text(), "Logging Enabled");

    App()->CancelClose();
    App()->Close();
    log.seek(0);
    const QString quitLog = QString::fromUtf8(log.readAll()).mid(text.size());
    const QStringList order = {"Application shutting down [Level: 0] (Enter App.CancelClose)",
                               "Preferences at Quit:\r\r\t",
                               "Cleanup Complete.  Application shutting down [Level: 0] (Exit App.CancelClose)",
                               "Application shutting down (Enter App.Close)",
                               "Application shutting down (Exit App.Close)"};
    qsizetype at = 0;
    for (const QString& entry : order) {
        at = quitLog.indexOf(entry, at);
        EXPECT_GE(at, 0) << entry.toStdString();
    }
}

// The steps after the start-up checks run in their order: the menu companion and its
// login item are brought into line with the preferences before the system version
// is tested.
TEST_F(StartupTest, TheLastStepsRunInTheirOrder)
{
    KeyState::setFake(Qt::ControlModifier | Qt::AltModifier);
    openApp();
    QFile log(home() + "/Library/Preferences/Shelvana/SV Log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    const QStringList order = {
        "\tPerforming Startup Checks.\r", "\tSynchronizing ShvM.\r",     "\tSynchronizing ShvM and Login Items.\r",
        "\tChecking OS version.\r",       "\tVerifying RegOnQuitLib.\r", "Application Startup (Exit App.Open)\r"};
    qsizetype at = 0;
    for (const QString& entry : order) {
        const qsizetype found = text.indexOf(entry);
        EXPECT_GE(found, at) << entry.toStdString() << " comes after the entries before it";
        at = std::max(at, found);
    }
}

// The version shown and logged is the bundle's, which the build writes from the
// project's version; the build number is that version as one number.
TEST_F(StartupTest, VersionComesFromTheBundle)
{
    Bundle::setOwnBundle(QStringLiteral(SHELVANA_BUNDLE));
    EXPECT_EQ(Bundle::shortVersion(Bundle::ownBundle()), SHELVANA_VERSION);
    const QStringList parts = QStringLiteral(SHELVANA_VERSION).split('.');
    const int build = parts[0].toInt() * 100 + parts[1].toInt() * 10 + parts[2].toInt();
    KeyState::setFake(Qt::ControlModifier | Qt::AltModifier);
    openApp();
    Bundle::setOwnBundle({});
    EXPECT_EQ(App()->numericVersion, build);
    QFile log(home() + "/Library/Preferences/Shelvana/SV Log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll())
                    .contains(QStringLiteral("Shelvana %1, Build %2").arg(SHELVANA_VERSION).arg(build)));
}

// A setting that names no entry (an older program's rename or delete left it) counts as
// none: an entry given that name later does not become the one registered. One written
// before the home folder moved names the entry that came along; a setting replaced is
// logged.
TEST_F(StartupTest, RegisterOnQuitEntryDecidesWhetherResetDefaultStays)
{
    const QString listFolder = home() + "/Library/Preferences/Shelvana/SVList";
    const QString movedFrom = "/home/before-the-move/Library/Preferences/Shelvana/SVList";
    QDir().mkpath(listFolder);
    ASSERT_TRUE(QFile::link(makeDir("Libraries/Family"), listFolder + "/Family"));
    const QString replaced = "The library registered at quit, \"%1\", is not listed; none takes its place.";
    const struct {
        const char* what;
        QString registerOnQuit;
        QString kept; // "": replaced
    } cases[] = {
        {"an entry of the list", listFolder + "/Family", listFolder + "/Family"},
        {"an entry of the list before the home folder moved", movedFrom + "/Family", listFolder + "/Family"},
        {"no entry of the list", listFolder + "/Family Album", ""},
        {"no entry of the list before the home folder moved", movedFrom + "/Family Album", ""},
        {"none", "", ""},
    };
    for (const auto& c : cases) {
        QStringList lines(PrefsFile::lineCount);
        lines[20] = "true";
        lines[46] = c.registerOnQuit;
        writeFile("Library/Preferences/Shelvana/SV Prefs", PrefsFile::joinLines(lines));
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        openApp();
        qInstallMessageHandler(previous);
        EXPECT_EQ(ResetDefault, !c.kept.isEmpty()) << c.what << ": no entry of the default library in the list";
        EXPECT_EQ(registerOnQuitLib, c.kept) << c.what;
        const bool told = c.kept.isEmpty() && !c.registerOnQuit.isEmpty();
        EXPECT_EQ(warnings.filter("registered at quit"),
                  told ? QStringList{replaced.arg(c.registerOnQuit)} : QStringList())
            << c.what;
    }
}

TEST_F(StartupTest, SecondUnhandledExceptionQuitsWithoutWriting)
{
    openApp();
    App()->emergencyLevel = 2;
    App()->CancelClose();
    EXPECT_FALSE(QFile::exists(prefsPath()));
    EXPECT_FALSE(App()->QuittingNow);
    App()->emergencyLevel = 0;
}

} // namespace

// A keychain removal an earlier run could not make is made at the start.
TEST_F(StartupTest, TheStartMakesTheKeychainRemovalsAnEarlierRunKept)
{
    MemoryKeychain keychain;
    Keychain::setInstance(&keychain);
    const auto restore = qScopeGuard([] { Keychain::setInstance(nullptr); });
    const QString account = QStringLiteral("0003534000009");
    keychain.addPassword(PasswordEntry::keychainService, account, QStringLiteral("abc123"));
    const QString listFolder = home() + "/Library/Preferences/Shelvana/SVList";
    ASSERT_TRUE(QDir().mkpath(listFolder));
    ASSERT_TRUE(KeychainRemovals::keep(listFolder, account));

    openApp();
    EXPECT_TRUE(waitUntil([&] { return KeychainRemovals::accounts(listFolder).isEmpty(); }));
    EXPECT_EQ(keychain.copy(PasswordEntry::keychainService, account), std::nullopt);
}
