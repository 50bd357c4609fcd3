// The search window driven through its handlers, with the real find, a recording
// main list and a recording desktop.
#include "SearchFixture.h"
#include "WaitUntil.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/Menu.h"
#include "framework/FileName.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "platform/ScriptRunner.h"
#include "prefs/ChasingArrows.h"
#include "search/LibSearch.h"
#include "search/LibSearchWindow.h"
#include "search/SearchMenu.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QUrl>

namespace {

// Takes the folders and files the window would hand to the desktop.
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    // While this handler is set, Qt sends each QDesktopServices::openUrl call for a file URL to
    // the open slot; the destructor removes it when the recorder goes out of scope.
    DesktopRecorder() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~DesktopRecorder() override { QDesktopServices::unsetUrlHandler("file"); }
    QStringList opened;

public slots:
    void open(const QUrl& url) { opened.append(url.path()); }
};

// The menu's items as one string, joined by " | " with each separator as "-"; a menu with no
// actions gives an empty string.
QString selectedText(const QMenu* menu)
{
    QStringList items;
    for (const QAction* action : menu->actions())
        items.append(action->isSeparator() ? "-" : action->text());
    return items.join(" | ");
}

} // namespace

class LibSearchWindowTest : public SearchFixture {};

TEST_F(LibSearchWindowTest, AsMade)
{
    EXPECT_EQ(window->windowTitle(), "Library Search");
    EXPECT_EQ(window->centralWidget()->size(), QSize(619, 346));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->TabPanel1->currentIndex(), 0);
    EXPECT_EQ(window->CancelPB->text(), "Cancel");
    EXPECT_EQ(window->totalST->text(), "Total Found: 0");
    EXPECT_EQ(window->AddToLibBB->text(), "Add To Library List");
    EXPECT_FALSE(window->AddToLibBB->isEnabled());
    EXPECT_FALSE(window->SearchPB->isEnabled());
    EXPECT_FALSE(window->DeleteBB->isEnabled());
    EXPECT_EQ(window->SearchListLB->ColumnCount(), 4);
    EXPECT_EQ(window->ResultsLB->ColumnCount(), 3);
    EXPECT_EQ(window->listEntryBeingSearched, -1);
}

// A column edge dragged past a limit stops there, in both lists.
TEST_F(LibSearchWindowTest, ColumnsKeepTheirLeastAndMostWidths)
{
    // Each case drags a column to a width and expects the width kept: the path column stops at
    // 300, the tick and count columns at 50, the results' in-list column between 50 and 100.
    const struct {
        const char* what;
        ListBox3* list;
        int column, dragged, kept;
    } cases[] = {
        {"location path", window->SearchListLB, 0, 20, 300},    {"search tick", window->SearchListLB, 1, 0, 50},
        {"found count", window->SearchListLB, 2, 10, 50},       {"in-list mark, narrow", window->ResultsLB, 1, 10, 50},
        {"in-list mark, wide", window->ResultsLB, 1, 300, 100},
    };
    window->show(); // the lists get their width
    for (const auto& c : cases) {
        c.list->header()->resizeSection(c.column, c.dragged);
        EXPECT_EQ(c.list->columnWidth(c.column), c.kept) << c.what;
    }
    window->SearchListLB->header()->resizeSection(1, 70);
    EXPECT_EQ(window->SearchListLB->columnWidth(1), 70) << "within the limits";
}

TEST_F(LibSearchWindowTest, ButtonsFollowTicksSelectionAndARun)
{
    windowWith({home() + "/A", home() + "/B"}, {});
    // The four buttons as digits, 1 for on, in the order All, None, Search, Delete; "1110" means
    // all but Delete are on.
    const auto buttons = [this] {
        return QString("%1%2%3%4")
            .arg(window->AllPB->isEnabled())
            .arg(window->NonePB->isEnabled())
            .arg(window->SearchPB->isEnabled())
            .arg(window->DeleteBB->isEnabled());
    };
    // Steps run in order, each on the state the last one left: ticks and the selection carry over.
    const struct {
        const char* what;
        std::function<void()> act;
        const char* allNoneSearchDelete;
    } steps[] = {
        {"nothing ticked", [] {}, "1000"},
        {"a click in the Search column", [this] { window->SearchListLB_CellClick(0, 1, 3, 3); }, "1110"},
        {"a click elsewhere is the list's", [this] { EXPECT_FALSE(window->SearchListLB_CellClick(1, 0, 3, 3)); },
         "1110"},
        {"row 1 selected and double-clicked",
         [this] {
             // Selecting row 1 and double-clicking it ticks it too, so both rows are ticked: All
             // goes off, and Delete comes on with the selection.
             window->SearchListLB->setListIndex(1);
             window->SearchListLB_DoubleClick();
         },
         "0111"},
        {"Clear All", [this] { window->doClearAll(); }, "1001"},
        {"Check All", [this] { window->doCheckAll(); }, "0111"},
        {"a run",
         [this] {
             // The Stop label is what marks a run here; with it every button is off.
             window->CancelPB->setText("Stop");
             window->updateButtons();
         },
         "0000"},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(buttons(), step.allNoneSearchDelete) << step.what;
    }
    window->CancelPB->setText("Cancel");
}

// The Search button sits below both pages: on either it is on exactly when a location
// is ticked and no search runs (with none ticked it would only empty the results).
TEST_F(LibSearchWindowTest, SearchButtonFollowsTheTicksOnBothPages)
{
    windowWith({home() + "/A", home() + "/B"}, {});
    const struct {
        const char* what;
        int page;
        std::function<void()> act;
        bool search;
    } steps[] = {
        {"Locations, nothing ticked", SearchMenu::LocationsTab, [] {}, false},
        {"Results, nothing ticked", SearchMenu::ResultsTab, [] {}, false},
        {"Locations, one ticked", SearchMenu::LocationsTab, [this] { window->SearchListLB_CellClick(0, 1, 3, 3); },
         true},
        {"Results, one ticked", SearchMenu::ResultsTab, [] {}, true},
        {"Results, ticks cleared", SearchMenu::ResultsTab, [this] { window->doClearAll(); }, false},
        {"Results, all ticked", SearchMenu::ResultsTab, [this] { window->doCheckAll(); }, true},
        {"Results, a run", SearchMenu::ResultsTab, [this] { window->CancelPB->setText("Stop"); }, false},
        {"Locations, a run", SearchMenu::LocationsTab, [] {}, false},
    };
    for (const auto& step : steps) {
        // The page is set before each step acts, and the button is read on that page.
        window->TabPanel1->setCurrentIndex(step.page);
        step.act();
        window->updateButtons(); // as the opening of the window does, on the page it shows
        EXPECT_EQ(window->SearchPB->isEnabled(), step.search) << step.what;
    }
    window->CancelPB->setText("Cancel");
}

TEST_F(LibSearchWindowTest, LocationsAreStoredOnDoneOnly)
{
    // Paths with a non-ASCII letter and an apostrophe, rows 0 and 2 ticked; before any run every
    // count reads n/a.
    windowWith({"/srv/photos", "/media/Blüten", "/x/it's"}, {0, 2});
    EXPECT_EQ(column(0, 0), (QStringList{"/srv/photos", "/media/Blüten", "/x/it's"}));
    EXPECT_EQ(column(0, 2), (QStringList{"n/a", "n/a", "n/a"}));
    window->SearchListLB->setListIndex(0);
    window->deleteSelectedRow();
    // Cancel leaves the stored list as it was, colon-joined, with the deleted row still in it.
    window->doCancel();
    EXPECT_EQ(MainModule::searchList, "/srv/photos:/media/Blüten:/x/it's") << "Cancel stores nothing";
    window->loadSearchList();
    EXPECT_EQ(window->SearchListLB->ListCount(), 3);
    EXPECT_FALSE(window->isTicked(0) || window->isTicked(2)) << "ticks are never kept";
    window->SearchListLB->setListIndex(1);
    window->deleteSelectedRow();
    window->DonePB_Action();
    EXPECT_EQ(MainModule::searchList, "/srv/photos:/x/it's");
    window->SearchListLB->setListIndex(0);
    window->deleteSelectedRow();
    // The second delete removes the row that moved up to index 0; with no rows left, Done stores
    // an empty string.
    window->deleteSelectedRow();
    window->DonePB_Action();
    EXPECT_EQ(MainModule::searchList, "");
}

// A row dragged within either list and dropped in the gap before another row (the
// events the list receives from a drag): the Locations order, ticks included, is
// what Done stores.
TEST_F(LibSearchWindowTest, RowsDraggedToANewPlace)
{
    windowWith({"/a", "/b", "/c", "/d"}, {0});
    window->show();
    ASSERT_TRUE(waitUntilExposed(window));
    // Sends the list the enter, move and drop events that a drag of row into the gap before
    // beforeRow brings, at a point 3 pixels into that row, rows being 21 pixels high.
    const auto drag = [](ListBox3* list, int row, int beforeRow) {
        list->setListIndex(row);
        const std::unique_ptr<QMimeData> data = list->rowDragData(row);
        const QPoint at(40, beforeRow * 21 + 3); // the upper part of the row it goes before
        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        for (QEvent* event : std::initializer_list<QEvent*>{&enter, &move, &drop})
            QCoreApplication::sendEvent(list->viewport(), event);
    };
    // Row 0 dropped before row 3 lands just above /d, at index 2, and stays selected.
    drag(window->SearchListLB, 0, 3);
    EXPECT_EQ(column(0, 0), (QStringList{"/b", "/c", "/a", "/d"}));
    EXPECT_TRUE(window->isTicked(2)) << "the tick goes with its row";
    EXPECT_EQ(window->SearchListLB->ListIndex(), 2);
    // Row 3 dropped before row 0 goes to the top.
    drag(window->SearchListLB, 3, 0);
    EXPECT_EQ(column(0, 0), (QStringList{"/d", "/b", "/c", "/a"}));
    window->DonePB_Action();
    EXPECT_EQ(MainModule::searchList, "/d:/b:/c:/a");

    // Results rows are made by hand: path, In List "No", and an empty third column.
    for (const char* path : {"/r1", "/r2", "/r3"})
        window->ResultsLB->AddRow(QStringList{path, "No", QString()});
    window->show();
    window->TabPanel1->setCurrentIndex(1);
    ASSERT_TRUE(waitUntil([this] { return window->ResultsLB->isVisible(); }));
    drag(window->ResultsLB, 2, 1);
    EXPECT_EQ(column(1, 0), (QStringList{"/r1", "/r3", "/r2"}));
}

TEST_F(LibSearchWindowTest, DeleteKeysRemoveTheSelectedRow)
{
    windowWith({"/a", "/b", "/c"}, {});
    // Backspace and forward delete, as the characters the key handler receives.
    const QString backspace(QChar(8)), forwardDelete(QChar(127));
    // With nothing selected the key is still consumed, but no row goes.
    EXPECT_TRUE(window->SearchListLB_KeyDown(backspace)) << "consumed with nothing selected";
    EXPECT_EQ(window->SearchListLB->ListCount(), 3);
    window->SearchListLB->setListIndex(2);
    // Deleting the last row moves the selection to the row above, now the last.
    EXPECT_TRUE(window->SearchListLB_KeyDown(forwardDelete));
    EXPECT_EQ(column(0, 0), (QStringList{"/a", "/b"}));
    EXPECT_EQ(window->SearchListLB->ListIndex(), 1) << "the new last row";
    window->SearchListLB->setListIndex(0);
    EXPECT_TRUE(window->SearchListLB_KeyDown(backspace));
    EXPECT_EQ(column(0, 0), (QStringList{"/b"}));
    EXPECT_EQ(window->SearchListLB->ListIndex(), 0);
    EXPECT_FALSE(window->SearchListLB_KeyDown("a"));
}

TEST_F(LibSearchWindowTest, AddingAndDroppingLocations)
{
    const QString folder = makeDir("Pictures");
    const QString colon = makeDir("Odd:Name");
    const QString target = makeDir("Elsewhere/Target");
    App()->prefsFolder = FolderItem(makeDir("Library/Preferences/Shelvana"));
    // An alias to target placed in Drops; the symbolic link made next leads there too.
    const FolderItem alias = App()->MakeAlias(FolderItem(target), FolderItem(makeDir("Drops")));
    ASSERT_FALSE(alias.isNil());
    QFile::link(target, home() + "/Drops/link");
    const QString file = writeFile("Drops/photo.jpg", "jpeg");
    // A folder whose name holds a byte that is not valid UTF-8, turned into a QString by
    // FileName::decode.
    const QString bad = FileName::decode(makeRawFolder("Bad \xff name", {}, false));

    // Six items dropped at once: only the folder, the alias and the link are listed, the last two
    // both as target; the file adds nothing, and the colon name and the bad name each bring one
    // message, with two beeps in all.
    window->SearchListLB_DropObject({FolderItem(folder), alias, FolderItem(file), FolderItem(colon),
                                     FolderItem(home() + "/Drops/link"), FolderItem(bad)});
    EXPECT_EQ(column(0, 0), (QStringList{folder, target, target}));
    EXPECT_EQ(beeps, 2);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains(colon));
    EXPECT_TRUE(messages[1].contains(FileName::shown(bad) + "\" cannot be a search location: its path is not valid"))
        << qPrintable(messages[1]);
    beeps = 0;

    // The folder chooser is answered by a recording script runner: the colon name, then a folder
    // already listed, then an empty answer; only the listed folder is added, again, and a single
    // beep sounds.
    RecordingScriptRunner chooser;
    ScriptRunner::setInstance(&chooser);
    for (const QString& chosen : {colon, folder, QString()}) {
        chooser.answers["ASchooseFolder"] = chosen;
        window->doAdd();
    }
    ScriptRunner::setInstance(nullptr);
    EXPECT_EQ(column(0, 0), (QStringList{folder, target, target, folder})) << "a listed folder comes again";
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(window->SearchListLB->RowPicture(0).isNull());
    App()->prefsFolder = FolderItem();
}

// Nested, overlapping and oddly named locations: each library is listed once, and
// each location counts what lies under it.
TEST_F(LibSearchWindowTest, ARunOverSeveralLocations)
{
    // Library names with quotes, a dollar sign, a newline, a leading dash and non-ASCII letters;
    // the "Too New" one, made with version 10.0, is never among the results.
    const QString a = makeLibrary("Tree/Lib A"), b = makeLibrary("Tree/odd/it's \"q\" $x\nline");
    const QString c = makeLibrary("Tree/-lead"), d = makeLibrary("Tree/ünï");
    makeLibrary("Tree/Too New", "10.0");
    // Only b among the found libraries is in the main list, so only its row reads In List "Yes".
    library->folders = {"/elsewhere", b};
    // Tree holds all four, Tree/odd and Tree/-lead lie inside it, Gone does not exist and "Tree"
    // is a relative path; all five are ticked.
    windowWith({home() + "/Tree", home() + "/Tree/odd", home() + "/Gone", "Tree", home() + "/Tree/-lead"},
               {0, 1, 2, 3, 4});
    searchAndWait();
    // Each location counts what lies under it, so overlaps are counted again; the missing one
    // finds 0 and the relative one is left at n/a.
    EXPECT_EQ(column(0, 2), (QStringList{"Found: 4", "Found: 1", "Found: 0", "n/a", "Found: 1"}));
    // The results list each library once, in any order, hence the sort.
    QStringList found = column(1, 0);
    found.sort();
    QStringList all{a, b, c, d};
    all.sort();
    EXPECT_EQ(found, all);
    for (int row = 0; row < window->ResultsLB->ListCount(); ++row)
        EXPECT_EQ(window->ResultsLB->Cell(row, 1), window->ResultsLB->Cell(row, 0) == b ? "Yes" : "No");
    EXPECT_EQ(window->totalST->text(), "Total Found: 4");
    EXPECT_EQ(window->CancelPB->text(), "Cancel");
    EXPECT_FALSE(window->ProgressBar1->isVisible());
    EXPECT_FALSE(window->Spinner->isVisible());
    EXPECT_TRUE(window->SearchPB->isEnabled());
    EXPECT_TRUE(window->SearchListLB->isEnabled());
    EXPECT_EQ(window->listEntryBeingSearched, -1);
}

TEST_F(LibSearchWindowTest, StopInTheFirstOfSeveralLocations)
{
    makeLibrary("One/Lib"), makeLibrary("Two/Lib"), makeLibrary("Three/Lib");
    windowWith({home() + "/One", home() + "/Two", home() + "/Three"}, {0, 1, 2});
    // The run is started without waiting: the first location reads Searching... and Done is off.
    window->SearchPB_Action();
    EXPECT_EQ(window->CancelPB->text(), "Stop");
    EXPECT_EQ(column(0, 2), (QStringList{"Searching...", "n/a", "n/a"}));
    EXPECT_FALSE(window->DonePB->isEnabled());
    window->CancelPB_Action();
    // The test waits until the shell has stopped and Search is on again; after that no count and
    // no result is left.
    waitUntil([this] { return !window->theShell->isSearching() && window->SearchPB->isEnabled(); });
    EXPECT_EQ(column(0, 2), (QStringList{"n/a", "n/a", "n/a"}));
    EXPECT_EQ(window->ResultsLB->ListCount(), 0);
    EXPECT_EQ(window->CancelPB->text(), "Cancel");
    EXPECT_TRUE(window->SearchPB->isEnabled());
    EXPECT_TRUE(window->DonePB->isEnabled());
    EXPECT_FALSE(window->ProgressBar1->isVisible());
    EXPECT_FALSE(window->Spinner->isVisible());
    EXPECT_FALSE(window->theShell->isSearching());
}

// A location whose find cannot be run reads "Failed", whether stdbuf runs find or find
// is started itself; one that find could not read (it ends 1) reads its count.
TEST_F(LibSearchWindowTest, ALocationWhoseFindCannotRunReadsFailed)
{
    makeLibrary("Tree/Lib");
    // A fake find goes in bin, which leads PATH in the first case and is all of it in the second.
    const QByteArray bin = QFile::encodeName(makeDir("bin"));
    // Executable, but its interpreter is missing: the system refuses to run it.
    writeFile("bin/find", "#!/nonexistent/interpreter\n");
    QFile::setPermissions(bin + "/find", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // Each case sets PATH, checks the program the command starts with, runs, and reads the two
    // counts: with bin ahead, stdbuf runs the fake find; with bin alone the fake find starts
    // itself; with the real PATH, Tree finds its library and the missing Gone finds 0.
    const struct {
        const char* what;
        QByteArray path;
        const char* runner;
        QStringList found;
    } cases[] = {
        {"find behind stdbuf", bin + ':' + path, "/stdbuf", {"Failed", "Failed"}},
        {"find started itself", bin, "/find", {"Failed", "Failed"}},
        {"the real find", path, "/stdbuf", {"Found: 1", "Found: 0"}},
    };
    windowWith({home() + "/Tree", home() + "/Gone"}, {0, 1});
    for (const auto& c : cases) {
        qputenv("PATH", c.path);
        EXPECT_TRUE(LibSearch::command(home()).first().endsWith(c.runner)) << c.what;
        searchAndWait();
        EXPECT_EQ(column(0, 2), c.found) << c.what;
    }
    qputenv("PATH", path);
}

TEST_F(LibSearchWindowTest, AddAndRevealResults)
{
    const QString lib = makeLibrary("Found/Lib"), other = makeLibrary("Found/Other");
    // The main list holds a path not found, then other twice.
    library->folders = {"/x", other, other};
    windowWith({home() + "/Found"}, {0});
    searchAndWait();
    window->TabPanel1->setCurrentIndex(1);
    const int libRow = column(1, 0).indexOf(lib), otherRow = column(1, 0).indexOf(other);
    ASSERT_GE(libRow, 0);

    window->ResultsLB->setListIndex(libRow);
    // With lib not yet listed, the button offers to add it.
    EXPECT_EQ(window->AddToLibBB->text(), "Add to Library List");
    // The recording list refuses adds while acceptAdds is false: the add is still asked for, but
    // the row keeps "No".
    library->acceptAdds = false;
    window->AddToLibBB_Action();
    EXPECT_EQ(library->added, QStringList{lib});
    EXPECT_EQ(window->ResultsLB->Cell(libRow, 1), "No") << "a refused add";
    library->acceptAdds = true;
    // An accepted add marks the row "Yes" and turns the button to reveal.
    window->AddToLibBB_Action();
    EXPECT_EQ(window->ResultsLB->Cell(libRow, 1), "Yes");
    EXPECT_EQ(window->AddToLibBB->text(), "Reveal in Library List");
    // Revealing lib then shows row 3, the place after the three entries the list started with.
    window->AddToLibBB_Action();
    EXPECT_EQ(library->shownRows, QList<int>{3});

    window->ResultsLB->setListIndex(otherRow);
    window->SearchWindowCM_Action("reveal in library list");
    EXPECT_EQ(library->shownRows, (QList<int>{3, 1})) << "the first of two entries";
    library->folders.clear();
    // With the entries cleared, revealing finds no row and shows nothing.
    window->revealInLibraryList(other);
    EXPECT_EQ(library->shownRows.size(), 2) << "an entry deleted meanwhile";
}

// A found library whose path is not valid UTF-8 is added and revealed by the bytes
// of its path, by the button, the context menu and the File menu alike.
TEST_F(LibSearchWindowTest, AResultWhosePathIsNotUtf8IsAddedAndRevealedByItsBytes)
{
    // A library under a folder whose name holds a byte that is not valid UTF-8.
    const QString bad = FileName::decode(makeRawFolder("Found/Bad \xff name", "Library", true));
    windowWith({home() + "/Found"}, {0});
    searchAndWait();
    window->TabPanel1->setCurrentIndex(1);
    const int row = column(1, 0).indexOf(bad);
    ASSERT_GE(row, 0);
    EXPECT_EQ(window->ResultsLB->Cell(row, 1), "No");
    window->ResultsLB->setListIndex(row);

    // Four ways in, two adds and two reveals, all tried with adds refused so the row stays
    // unlisted and the button stays Add.
    const std::pair<const char*, std::function<void()>> attempts[] = {
        {"the button", [this] { window->AddToLibBB_Action(); }},
        {"the context menu's add", [this] { window->SearchWindowCM_Action("Add to Library List"); }},
        {"the context menu's reveal", [this] { window->SearchWindowCM_Action("Reveal In Finder"); }},
        {"the File menu's reveal", [this] { window->_FileRevealInFinder_Action(); }},
    };
    library->acceptAdds = false;
    for (const auto& [what, attempt] : attempts)
        attempt();
    // Each add and each reveal reached the main list with the same decoded path, and none brought
    // a message or a beep.
    EXPECT_EQ(library->added, (QStringList{bad, bad}));
    EXPECT_EQ(library->revealed, (QStringList{bad, bad}));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(beeps, 0);
    library->acceptAdds = true;
    window->AddToLibBB_Action();
    EXPECT_EQ(window->ResultsLB->Cell(row, 1), "Yes");
}

TEST_F(LibSearchWindowTest, ContextMenuAndFinderCommands)
{
    // The recorder takes every file URL the window hands to the desktop during this test.
    DesktopRecorder desktop;
    const QString folder = makeDir("Place");
    const QString file = writeFile("Became a file", "x");
    // A folder, a plain file and a missing path, only the folder ticked.
    windowWith({folder, file, home() + "/Gone"}, {0});
    window->SearchListLB->setListIndex(0);
    // With a location selected on the Locations page, the menu lists the location's commands, then
    // the tick commands, then Add....
    window->buildContextMenu();
    EXPECT_EQ(selectedText(window->SearchWindowCM),
              "Reveal In Finder | Open In Finder | Remove Search Location | - | Clear | Check All | Clear All"
              " | - | Add...");
    // Clear unticks the selected row; with no tick left, None goes off.
    window->SearchWindowCM_Action("Clear");
    EXPECT_FALSE(window->isTicked(0));
    EXPECT_FALSE(window->NonePB->isEnabled()) << "buttons follow every item";

    // The folder is opened through the desktop and revealed through the main list's reveal.
    window->SearchWindowCM_Action("Open In Finder");
    window->SearchWindowCM_Action("Reveal In Finder");
    window->SearchListLB->setListIndex(1);
    // Opening the file hands its containing folder, home, to the desktop.
    window->_FileOpenInFinder_Action();
    window->SearchListLB->setListIndex(2);
    // The missing location is opened nowhere but is still passed on to reveal.
    window->SearchWindowCM_Action("Open In Finder");
    window->_FileRevealInFinder_Action();
    EXPECT_EQ(desktop.opened, (QStringList{folder, home()})) << "a file is revealed, never opened";
    EXPECT_EQ(library->revealed, (QStringList{folder, home() + "/Gone"}));

    window->TabPanel1->setCurrentIndex(1);
    window->SearchListLB->setListIndex(0);
    // On the Results page, opening with a location still selected does nothing.
    window->_FileOpenInFinder_Action();
    EXPECT_EQ(desktop.opened.size(), 2) << "nothing hidden is opened from the Results page";
    // Nor does the menu list anything there, with no result selected.
    window->buildContextMenu();
    EXPECT_EQ(selectedText(window->SearchWindowCM), "");
}

TEST_F(LibSearchWindowTest, MenuEnablingByPageAndSelection)
{
    windowWith({"/a"}, {});
    // reveal is whether Reveal In Finder is enabled and openShown whether Open In Finder is
    // visible; on Results, Open stays shown but Reveal is off.
    const struct {
        int page;
        int selected;
        bool reveal, openShown;
    } cases[] = {
        {0, -1, false, false},
        {0, 0, true, true},
        {1, -1, false, true},
    };
    for (const auto& c : cases) {
        window->TabPanel1->setCurrentIndex(c.page);
        window->SearchListLB->setListIndex(c.selected);
        window->Event_EnableMenuItems();
        EXPECT_EQ(FileRevealInFinder()->isEnabled(), c.reveal) << c.page << c.selected;
        EXPECT_EQ(FileOpenInFinder()->isVisible(), c.openShown) << c.page << c.selected;
    }
}

// The main window's rows with real entries: the folders they lead to, found
// without mounting; a broken entry leads nowhere.
TEST_F(LibSearchWindowTest, EntriesOfTheMainList)
{
    // With the recording list unset, the entries below come from the main window's rows as added
    // here.
    SearchLibraryList::setInstance(nullptr);
    App()->prefsFolder = FolderItem(makeDir("Library/Preferences/Shelvana"));
    App()->ListFolder = FolderItem(makeDir("Library/Preferences/Shelvana/SVList"));
    const QString trip = makeLibrary("Pictures/Trip"), gone = makeLibrary("Pictures/Gone");
    const FolderItem tripEntry = App()->MakeAlias(FolderItem(trip));
    const FolderItem goneEntry = App()->MakeAlias(FolderItem(gone));
    ASSERT_FALSE(tripEntry.isNil() || goneEntry.isNil());
    // gone's entry is made first and its folder deleted after, so the entry is broken.
    QDir(gone).removeRecursively();
    ListBox3* rows = ListWindow()->LibraryList();
    rows->DeleteAllRows();
    // Rows: the broken entry, a name with no entry behind it, then the trip entry.
    for (const QString& name : {goneEntry.name(), QString("No Such Entry"), tripEntry.name()})
        rows->AddRow(name);

    // One folder per row, in row order, with an empty string for each row that leads nowhere.
    EXPECT_EQ(SearchLibraryList::instance().entryFolders(), (QStringList{"", "", trip}));
    EXPECT_TRUE(window->isInLibraryList(trip + "/"));
    EXPECT_FALSE(window->isInLibraryList(gone + "/"));
    window->revealInLibraryList(trip);
    EXPECT_EQ(rows->ListIndex(), 2);

    // A run answers In List from the same entries, resolved off the main thread.
    const QString other = makeLibrary("Pictures/Other");
    windowWith({home() + "/Pictures"}, {0});
    searchAndWait();
    QStringList found;
    for (int row = 0; row < window->ResultsLB->ListCount(); ++row)
        found.append(window->ResultsLB->Cell(row, 0) + " " + window->ResultsLB->Cell(row, 1));
    found.sort();
    // other is not in the list and trip is; the deleted gone is not found at all.
    EXPECT_EQ(found, (QStringList{other + " No", trip + " Yes"}));
    rows->DeleteAllRows();
    App()->ListFolder = App()->prefsFolder = FolderItem();
}

// Adding a result, as revealing one, leaves the main window in front and active, with
// the entry selected and in view, whatever window was in front before.
TEST_F(LibSearchWindowTest, AddingOrRevealingAResultBringsTheMainWindowToTheFront)
{
    SearchLibraryList::setInstance(nullptr);
    App()->prefsFolder = FolderItem(makeDir("Library/Preferences/Shelvana"));
    App()->ListFolder = FolderItem(makeDir("Library/Preferences/Shelvana/SVList"));
    // Sixty listed albums, numbered with two digits, make a long main list that each round starts
    // scrolled to the top.
    for (int i = 0; i < 60; ++i)
        ASSERT_FALSE(
            App()->MakeAlias(FolderItem(makeLibrary(QString("Listed/Album %1").arg(i, 2, 10, QChar('0'))))).isNil());
    const QString zoo = makeLibrary("Found/Zoo");
    class ListWindow* main = ListWindow();
    // The main window's rows are loaded from those entries.
    main->RefreshList(QString(), false, true);
    ListBox3* rows = main->LibraryList();
    windowWith({home() + "/Found"}, {0});
    searchAndWait();
    window->TabPanel1->setCurrentIndex(1);
    window->ResultsLB->setListIndex(int(column(1, 0).indexOf(zoo)));
    main->show(); // behind the search window, as a user has it
    ASSERT_TRUE(waitUntilExposed(main));

    // First Add, then, since Zoo is listed by then, Reveal; each round resets the main list's
    // selection and scroll and puts the search window in front before the press.
    for (const char* action : {"Add to Library List", "Reveal in Library List"}) {
        SCOPED_TRACE(action);
        rows->setListIndex(0);
        rows->setScrollPosition(0);
        window->show();
        window->raise();
        window->activateWindow();
        ASSERT_TRUE(waitUntilActive(window));
        // The button's label tells which of the two the press does.
        ASSERT_EQ(window->AddToLibBB->text(), action);
        window->AddToLibBB_Action();
        EXPECT_TRUE(waitUntilActive(main));
        EXPECT_EQ(QApplication::activeWindow(), main);
        ASSERT_GE(rows->ListIndex(), 0);
        EXPECT_EQ(rows->Cell(rows->ListIndex(), 0), "Zoo");
        const QModelIndex selected = rows->currentIndex();
        EXPECT_TRUE(rows->viewport()->rect().contains(rows->visualRect(selected))) << "the entry is in view";
    }
    window->hide();
    main->hide();
    rows->DeleteAllRows();
    App()->ListFolder = App()->prefsFolder = FolderItem();
}

TEST_F(LibSearchWindowTest, TheCloseBoxStopsAndReleases)
{
    makeLibrary("One/Lib");
    windowWith({home() + "/One"}, {0});
    // A run is started and the window closed while it runs.
    window->SearchPB_Action();
    window->close();
    // Closing stops the run, putting the label back to Cancel, and the window is released in time.
    EXPECT_EQ(window->CancelPB->text(), "Cancel");
    EXPECT_TRUE(waitUntil([] { return existingLibSearchWindow() == nullptr; }));
    // A new window takes the fixture's place and starts with no locations.
    window = LibSearchWindow();
    EXPECT_EQ(window->SearchListLB->ListCount(), 0);
}

#include "test_LibSearchWindow.moc"
