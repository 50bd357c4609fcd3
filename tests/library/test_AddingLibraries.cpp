// Validating a folder before it joins the list, and adding it.
#include "HandedOver.h"
#include "LibraryFixture.h"
#include "StubBundles.h"
#include "WaitUntil.h"
#include "core/App.h"
#include "core/AppEvents.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleUtilities.h"
#include "core/PrefsWindows.h"
#include "core/WarningDlg.h"
#include "framework/Beep.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "library/LibraryCheck.h"
#include "mainwindow/ListBox3.h"
#include "platform/ScriptRunner.h"
#include "platform/handover/HandOverRecords.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>

using AddingLibraries = LibraryFixture;

namespace {
QByteArray albumData(const char* version)
{
    return QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Application Version</key><string>")
         + version + "</string></dict></plist>";
}

} // namespace

TEST_F(AddingLibraries, FoldersAndFlags)
{
    enum Flag { None, Empty, NonLibrary, Ampersand };
    const struct {
        const char* what;
        QString folder;
        Flag suppressed;
        int press; // the sheet's button; -2: no sheet expected
        bool tick;
        bool accepted;
        int beeps;
        const char* sheetStart;
        Flag flagAfter;
    } cases[] = {
        {"library 9", "v9", None, -2, false, true, 0, "", None},
        {"library 3 counts as 4", "v3", None, -2, false, true, 0, "", None},
        {"Library.cache", "v1", None, -2, false, true, 0, "", None},
        {"Library.data", "v2", None, -2, false, true, 0, "", None},
        {"version 10", "v10", None, 0, false, false, 1, "The folder \"v10\" does not appear", None},
        {"not a library, ticked", "plain", None, 0, true, false, 1, "The folder \"plain\" does not", NonLibrary},
        {"not a library, suppressed", "plain", NonLibrary, -2, false, false, 1, "", NonLibrary},
        {"empty: Add", "empty", None, 0, false, true, 0, "The folder \"empty\" is not an iPhoto Library.", None},
        {"empty: Cancel, ticked", "empty", None, 1, true, false, 0, "The folder", Empty},
        {"dot names only count as empty", "dots", None, 0, false, true, 0, "The folder \"dots\" is not", None},
        {"empty, suppressed", "empty", Empty, -2, false, true, 0, "", Empty},
        {"ampersand", "Fun & Games", None, 0, true, false, 1, "The Library \"Fun & Games\" has ampersand", Ampersand},
        {"ampersand, suppressed", "Fun & Games", Ampersand, -2, false, false, 1, "", Ampersand},
        {"a file", "file.txt", None, -2, false, false, 0, "", None},
    };
    library("v9"), writeFile("Libraries/v9/AlbumData.xml", albumData("9.1"));
    library("v3"), writeFile("Libraries/v3/AlbumData.xml", albumData("3.0.1"));
    library("v10"), writeFile("Libraries/v10/AlbumData.xml", albumData("10.0"));
    library("v1", {"Library.cache"});
    library("v2", {"Library.data"});
    library("plain", {"a.jpg", "b/"});
    library("empty");
    library("dots", {".DS_Store", ".hidden/"});
    library("Fun & Games", {"AlbumData.xml"});
    writeFile("Libraries/file.txt", "x");
    for (const auto& c : cases) {
        using namespace MainModule;
        supressTipEmptyFolder = c.suppressed == Empty;
        supressTipNonLibrary = c.suppressed == NonLibrary;
        supressTipAmpersands = c.suppressed == Ampersand;
        beeps = sheets = 0;
        sheetMessage.clear();
        if (c.press >= 0)
            answerSheet(c.press, c.tick);
        EXPECT_EQ(window->analyzeLib(FolderItem(home() + "/Libraries/" + c.folder), true), c.accepted) << c.what;
        EXPECT_EQ(sheets, c.press >= 0 ? 1 : 0) << c.what;
        EXPECT_TRUE(sheetMessage.startsWith(QLatin1String(c.sheetStart)) || !*c.sheetStart)
            << c.what << ": " << qPrintable(sheetMessage);
        EXPECT_EQ(beeps, c.beeps) << c.what;
        EXPECT_EQ(supressTipEmptyFolder, c.flagAfter == Empty) << c.what;
        EXPECT_EQ(supressTipNonLibrary, c.flagAfter == NonLibrary) << c.what;
        EXPECT_EQ(supressTipAmpersands, c.flagAfter == Ampersand) << c.what;
    }
    // The library search asks without beeps.
    answerSheet(0);
    EXPECT_FALSE(window->analyzeLib(FolderItem(home() + "/Libraries/plain"), false));
    EXPECT_EQ(beeps, 0);
}

TEST_F(AddingLibraries, MessagesCountItems)
{
    const struct {
        LibraryCheck::Contents contents;
        const char* counts;
    } cases[] = {
        {{1, 1}, "It contains 1 file and 1 sub-folder."},
        {{0, 2}, "It contains 0 files and 2 sub-folders."},
        {{1234, 1234567}, "It contains 1,234 files and 1,234,567 sub-folders."},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(LibraryCheck::notLibraryMessage(c.contents, "X").contains(c.counts)) << c.counts;

    library("mixed", {"a", "b", "c/", ".d", "e/"});
    const LibraryCheck::Contents counted = LibraryCheck::countItems(home() + "/Libraries/mixed");
    EXPECT_EQ(counted.files, 2);
    EXPECT_EQ(counted.folders, 2);

    const QString expected = "The empty folder \"E\" has ampersand (&) characters in its path:  \r\r   /a&b/E\r\r"
                             "The ampersand character should not be used in the path of an iPhoto Library, as it "
                             "can cause Library corruption.  \r\r"
                             "Either rename or relocate this empty folder so that no ampersand characters appear in "
                             "its path before attempting to use it with iPhoto.  \r\r"
                             "For more information, see Apple's Tech Support Article TS1192 (formerly Knowledge Base "
                             "Article 75491).  Click the link below.\r\r";
    EXPECT_EQ(LibraryCheck::ampersandMessage({}, "E", "/a&b/E"), expected);
}

TEST_F(AddingLibraries, AddItemNamesEntries)
{
    const QString lib = library("Trip", {"AlbumData.xml"});
    writeFile("Libraries/Trip/AlbumData.xml", albumData("8.0"));
    EXPECT_TRUE(window->AddItem(FolderItem(lib), true));
    EXPECT_TRUE(window->AddItem(FolderItem(lib), true));
    EXPECT_EQ(cells(0), QStringList({"Trip", "Trip 2"}));
    EXPECT_EQ(window->LibraryList()->Cell(window->LibraryList()->ListIndex(), 0), "Trip 2");

    // A dropped alias file gives its own name, never replacing an entry of that name.
    const QString dropped = makeDir("Drops");
    FolderItem alias = App()->MakeAlias(FolderItem(lib), FolderItem(dropped));
    ASSERT_TRUE(alias.rename("Holiday"));
    setResource("Trip", 1500, "02keep");
    EXPECT_TRUE(window->AddItem(alias, true));
    EXPECT_TRUE(window->AddItem(alias, false));
    EXPECT_EQ(cells(0), QStringList({"Holiday", "Trip", "Trip 2"})) << "without refresh the rows stay";
    EXPECT_TRUE(exists("Holiday 2"));
    ASSERT_TRUE(alias.rename("Trip"));
    EXPECT_TRUE(window->AddItem(alias, true));
    EXPECT_TRUE(exists("Trip 3"));
    EXPECT_EQ(window->LibraryList()->Cell(rowNamed("Trip"), 3), "02keep") << "the existing entry stays whole";
    EXPECT_EQ(window->selectedLibrary().posixPath(), lib);
    ASSERT_TRUE(alias.rename(".Hidden"));
    EXPECT_TRUE(window->AddItem(alias, true));
    EXPECT_TRUE(exists("Trip 4")) << "a hidden name gives way to the library's";

    // An alias whose library is gone is refused silently.
    QDir(lib).removeRecursively();
    EXPECT_FALSE(window->AddItem(alias, true));
    EXPECT_EQ(beeps, 0);
}

TEST_F(AddingLibraries, AddItemAsksForAFolder)
{
    RecordingScriptRunner scripts;
    ScriptRunner::setInstance(&scripts);
    const QString lib = library("Chosen Folder");
    const struct {
        const char* what;
        std::optional<QString> answer;
        bool added;
    } cases[] = {
        {"cancelled", QString(), false},
        {"failed", std::nullopt, false},
        {"a folder that is gone", QUrl::fromLocalFile(home() + "/nothing/").toString(), false},
        {"a folder", QUrl::fromLocalFile(lib).toString(QUrl::FullyEncoded) + "/", true},
    };
    MainModule::supressTipEmptyFolder = true;
    for (const auto& c : cases) {
        scripts.answers["ASchooseFolderURL"] = c.answer;
        EXPECT_EQ(window->AddItem(FolderItem(), true), c.added) << c.what;
    }
    ASSERT_FALSE(scripts.calls.isEmpty());
    EXPECT_EQ(scripts.calls.first().values,
              QVariantList{"Select an existing Library, OR an EMPTY folder, OR click 'New Folder' to create a new "
                           "Library."});
    EXPECT_EQ(cells(0), QStringList{"Chosen Folder"});
    ScriptRunner::setInstance(nullptr);
}

namespace {

// What adding leaves behind: the list folder's files, the rows, the selected entry
// and whether the list has the focus.
struct ListState {
    QStringList files, rows;
    QString selected;
    bool focus = false;
    bool operator==(const ListState&) const = default;
};

void PrintTo(const ListState& s, std::ostream* os)
{
    *os << qPrintable(s.files.join('|')) << " / " << qPrintable(s.rows.join('|')) << " / " << qPrintable(s.selected)
        << (s.focus ? " (focus)" : "");
}

} // namespace

// Items opened together (a second start's hand-over, the command line) end as
// opening them one at a time did: folders added in turn with free names found
// afresh, refusals beeped, a picture going to the row selected by then.
TEST_F(AddingLibraries, ItemsOpenedTogetherEndAsOneByOne)
{
    const QString trip = library("Trip", {"AlbumData.xml"});
    writeFile("Libraries/Trip/AlbumData.xml", albumData("8.0"));
    const QString otherTrip = makeDir("Elsewhere/Trip");
    writeFile("Elsewhere/Trip/AlbumData.xml", albumData("7.0"));
    const QString notes = library("Notes", {"a.txt"});
    const QString empty = library("Empty");
    const FolderItem holiday(makeDir("Drops") + "/Holiday"); // a link: an alias of a folder
    ASSERT_TRUE(QFile::link(trip, holiday.posixPath()));
    const QString cover = home() + "/cover.jpg";
    writeJpeg(cover, {40, 30}, Qt::red);
    MainModule::supressTipNonLibrary = MainModule::supressTipEmptyFolder = true;
    const QList<FolderItem> items = {FolderItem(trip),  FolderItem("/"), FolderItem(otherTrip), FolderItem(cover),
                                     FolderItem(notes), holiday,         FolderItem(empty),     FolderItem(otherTrip)};

    const auto start = [&] {
        for (const QString& name : QDir(listFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(listFolder() + "/" + name);
        entry(trip, "trip 2");
        refresh("trip 2");
        beeps = 0;
    };
    const auto state = [&] {
        refresh(window->LibraryList()->Cell(window->LibraryList()->ListIndex(), 0), true);
        return ListState{QDir(listFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), cells(0),
                         window->LibraryList()->Cell(window->LibraryList()->ListIndex(), 0),
                         window->LibraryList()->hasFocus};
    };

    start();
    window->LibraryList()->clearFocus();
    for (const FolderItem& item : items) { // each as it used to be opened alone
        if (item.isVolume())
            Beep::beep();
        else if (item.isDirectory())
            window->AddItem(item, true);
        else
            window->setThumbnail(window->LibraryList()->ListIndex(), item);
    }
    const ListState oneByOne = state();
    const int oneByOneBeeps = beeps;

    start();
    window->LibraryList()->clearFocus();
    App()->OpenDocuments(items);
    EXPECT_EQ(state(), oneByOne);
    EXPECT_EQ(beeps, oneByOneBeeps);
    EXPECT_EQ(oneByOne.rows, QStringList({"Empty", "Holiday", "Trip", "Trip 3", "Trip 4", "trip 2"}));
    EXPECT_EQ(oneByOne.selected, "Trip 4") << "a name the alias's entry gave up is free again";
    EXPECT_TRUE(oneByOne.files.contains("TB_Trip 3.jpg")) << "the picture went to the folder added just before it";
    EXPECT_TRUE(oneByOne.focus);
}

// ---- Names that are not UTF-8 ----------------------------------------------------------

namespace {

// A folder made by the bytes of its name, which the test home's helpers would take as text.
QString makeRawFolder(const QString& parent, const QByteArray& name)
{
    const QByteArray path = FileName::encode(parent) + '/' + name;
    EXPECT_EQ(::mkdir(path.constData(), 0700), 0) << path.constData();
    return FileName::decode(path);
}

// The URL a file manager puts on a drag: the path's bytes, percent-encoded.
QUrl fileUrl(const QString& path)
{
    return QUrl::fromEncoded("file://" + FileName::encode(path).toPercentEncoding("/"));
}

// Removes a tree that may hold names that are not UTF-8, which the test home's own
// clean-up cannot list.
void removeRaw(const QString& path)
{
    std::filesystem::remove_all(FileName::encode(path).toStdString());
}

// Drags the URLs over the library list and drops them there, as the window system would.
void dropOn(ListBox3* list, const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(20, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    for (QEvent* event : std::initializer_list<QEvent*>{&enter, &move, &drop})
        QApplication::sendEvent(list->viewport(), event);
    EXPECT_TRUE(drop.isAccepted());
}

} // namespace

// A folder whose name is not UTF-8 becomes an entry named by the same bytes, however
// it comes: dropped on the list beside another folder, or opened with the program by
// the path the command line and a second start's hand-over give (its bad bytes
// decoded). The row shows the name with those bytes escaped.
TEST_F(AddingLibraries, AFolderIsAddedByTheBytesOfItsName)
{
    MainModule::supressTipEmptyFolder = true;
    PrefsWindows::apply(PrefsWindows::defaults());
    window->show();
    QApplication::processEvents();
    const QString libraries = makeDir("Libraries");
    const QString cafe = makeRawFolder(libraries, "Caf\xe9 Photos");
    const QString plain = makeRawFolder(libraries, "Plain");
    const QString cafeName = FileName::decode("Caf\xe9 Photos");
    const QString existing = library("Existing");
    const struct {
        const char* what;
        std::function<void()> add;
        QStringList rows;
    } cases[] = {
        {"dropped with another folder",
         [&] {
             dropOn(window->LibraryList(), {fileUrl(cafe), fileUrl(plain)});
         },
         {cafeName, "Existing", "Plain"}},
        {"opened with the program", [&] { openItems(*App(), {cafe}); }, {cafeName, "Existing"}},
        {"handed over by a second start", [&] { HandedOver::take({cafe}); }, {cafeName, "Existing"}},
    };
    const auto clearList = [this] {
        for (const QString& name : FileCalls::names(listFolder()))
            FileCalls::unlink(listFolder() + "/" + name);
    };
    for (const auto& c : cases) {
        clearList();
        entry(existing);
        refresh();
        c.add();
        waitUntil([&] {
            const QStringList listed = FileCalls::names(listFolder());
            return std::all_of(c.rows.begin(), c.rows.end(), [&](const QString& row) { return listed.contains(row); });
        });
        refresh();
        EXPECT_EQ(cells(0), c.rows) << c.what;
        EXPECT_TRUE(FileCalls::names(listFolder()).contains(cafeName)) << c.what << ": named by its bytes";
        const FolderItem entry = FolderItem(listFolder()).child(cafeName);
        EXPECT_EQ(App()->resolveAlias(entry, false).posixPath(), cafe) << c.what;
    }
    EXPECT_EQ(FileName::shown(cafeName), "Caf\\xE9 Photos");
    clearList();
    removeRaw(libraries);
    PrefsWindows::forget();
}

// A folder whose name no entry can have is refused in a sheet that says why, like
// the other refusals of a folder; nothing is added, and a drop goes on with the rest.
TEST_F(AddingLibraries, AFolderWhoseNameCannotNameAnEntryIsRefusedInASheet)
{
    MainModule::supressTipEmptyFolder = true;
    const QString libraries = makeDir("Libraries");
    const struct {
        const char* what;
        QByteArray name;
    } cases[] = {
        {"hidden", ".Photos"},
        {"a sidecar's name", "._Photos"},
        {"a control character", "Photos\x01"},
        {"too long for its thumbnail's sidecar", QByteArray(247, 'x')},
    };
    for (const auto& c : cases) {
        const QString folder = makeRawFolder(libraries, c.name);
        beeps = sheets = 0;
        sheetMessage.clear();
        answerSheet(0);
        EXPECT_FALSE(window->AddItem(FolderItem(folder), true)) << c.what;
        EXPECT_EQ(sheets, 1) << c.what;
        EXPECT_EQ(beeps, 1) << c.what;
        EXPECT_TRUE(sheetMessage.startsWith("The folder \"" + FileName::shown(FileName::decode(c.name))
                                            + "\" cannot be added to the Library List"))
            << c.what << ": " << qPrintable(sheetMessage);
        EXPECT_TRUE(FileCalls::names(listFolder()).isEmpty()) << c.what;
    }
    const QString fine = makeRawFolder(libraries, QByteArray(123, '\xff') + QByteArray(123, 'x'));
    EXPECT_TRUE(window->AddItem(FolderItem(fine), true)) << "the longest name an entry can have, in bytes";

    answerSheet(0);
    window->LibraryList_DropObject({FolderItem(libraries + "/.Photos"), FolderItem(makeRawFolder(libraries, "Next"))});
    EXPECT_TRUE(waitUntil([this] { return exists("Next"); }));
    for (const QString& name : FileCalls::names(listFolder()))
        FileCalls::unlink(listFolder() + "/" + name);
    removeRaw(libraries);
}

// The empty list shows its invitation to drop folders on it, and a drop there is taken.
TEST_F(AddingLibraries, AFolderDroppedOnTheEmptyListIsAdded)
{
    MainModule::supressTipEmptyFolder = true;
    PrefsWindows::apply(PrefsWindows::defaults());
    window->show();
    window->RefreshList(QString(), false, false);
    QApplication::processEvents();
    ASSERT_TRUE(window->LibraryList()->disabledNow);
    ASSERT_FALSE(window->LibraryList()->isEnabled());
    const QString plain = makeRawFolder(makeDir("Libraries"), "Plain");
    dropOn(window->LibraryList(), {fileUrl(plain)});
    EXPECT_TRUE(FileCalls::names(listFolder()).contains("Plain"));
}

// Items a running instance took and never added, because it ended first (killed):
// the next start lists each once, also those that a run began to add before it ended,
// and then removes the record.
TEST_F(AddingLibraries, HandedOverItemsAreListedOnceAfterARunThatEnded)
{
    MainModule::supressTipEmptyFolder = true;
    PrefsWindows::apply(PrefsWindows::defaults());
    window->show();
    const QString trip = library("Trip");
    const QString work = library("Work");
    const struct {
        const char* what;
        bool begun;           // the run had marked the record as being added
        QStringList listedBy; // entries that run made before it ended
    } cases[] = {
        {"taken, not yet added", false, {}},
        {"being added, none added yet", true, {}},
        {"being added, one added", true, {trip}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : FileCalls::names(listFolder()))
            FileCalls::unlink(listFolder() + "/" + name);
        for (const QString& listed : c.listedBy)
            entry(listed);
        HandOverRecords records(handOverFolderPath());
        ASSERT_TRUE(HandedOver::writePromised({trip, work}));
        if (c.begun) {
            ASSERT_TRUE(records.begin(records.waiting().value(0)));
        }

        for (int start = 0; start < 2; ++start) {
            App()->handOvers.addWaiting();
            waitUntil([this] { return exists("Trip") && exists("Work"); });
            refresh();
            QStringList rows = cells(0);
            rows.sort();
            EXPECT_EQ(rows, QStringList({"Trip", "Work"})) << "start " << start;
        }
        EXPECT_TRUE(FileCalls::names(handOverFolderPath()).isEmpty())
            << FileCalls::names(handOverFolderPath()).join(' ').toStdString();
    }
}

// A folder handed over while the delete sheet asks leaves the keys with the sheet: no
// other window is activated under it, so Escape answers it, and the folder is listed
// once it has closed, with the main window in front again.
TEST_F(AddingLibraries, AHandOverLeavesTheKeysWithAnOpenSheet)
{
    MainModule::supressTipEmptyFolder = true;
    PrefsWindows::apply(PrefsWindows::defaults());
    const QString handed = library("Handed");
    entry(library("Trip"), "Trip");
    refresh("Trip");
    window->show();
    window->activateWindow();
    ASSERT_TRUE(waitUntilActive(window));
    MainModule::ConfirmDelete = true;
    bool sheetHadTheKeys = false;
    bool keysStayed = false;
    QStringList rowsUnderTheSheet;
    QTimer::singleShot(0, [&] {
        QWidget* sheet = qobject_cast<class WarningDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        const auto keysWithTheSheet = [sheet] { return QGuiApplication::focusWindow() == sheet->windowHandle(); };
        sheetHadTheKeys = waitUntil(keysWithTheSheet);
        HandedOver::take({handed});
        // Any activation the hand-over asked for reaches the window system first.
        keysStayed = holdsFor(2000, keysWithTheSheet);
        rowsUnderTheSheet = cells(0);
        if (keysStayed)
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
        else
            sheet->hide(); // the keys are gone: only the test can still answer it
    });
    window->DeleteLibrary(0);
    EXPECT_TRUE(sheetHadTheKeys);
    EXPECT_TRUE(keysStayed);
    EXPECT_EQ(rowsUnderTheSheet, QStringList{"Trip"}) << "nothing added under the sheet";
    EXPECT_TRUE(exists("Trip")) << "Escape kept the library";
    EXPECT_TRUE(waitUntil([this] { return exists("Handed") && cells(0).contains("Handed"); }));
    EXPECT_TRUE(waitUntil([this] { return QGuiApplication::focusWindow() == window->windowHandle(); }))
        << "the main window has the keys again once the sheet is gone";
}
