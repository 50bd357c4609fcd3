// The information drawer inside the main window: what it shows for the selected
// library, its tree and saved positions, the size line and the tree's handlers.
#include "ContextKeys.h"
#include "DarkPalette.h"
#include "DrawerWindowTest.h"
#include "InfoFixtures.h"
#include "RecordedWarnings.h"
#include "TestHome.h"
#include "WaitUntil.h"

#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/Menu.h"
#include "framework/FileCalls.h"
#include "framework/GroundColour.h"
#include "framework/KeyState.h"
#include "framework/MappedMemory.h"
#include "framework/OwnPalette.h"
#include "framework/ResourceFork.h"
#include "libinfo/AlbumDataLoad.h"
#include "libinfo/InfoDrawer.h"
#include "libinfo/Sizer.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "mainwindow/MetalButton.h"
#include "platform/WindowMapping.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The helpers add library rows and wait for AlbumDataLoad to finish, so each check sees the drawer
// after its fill.
class InfoDrawerTest : public DrawerWindowTest {
protected:
    void TearDown() override
    {
        // KeysOfTheTree fakes modifier keys; clearing the fake keeps it from leaking into later
        // tests.
        KeyState::setFake(std::nullopt);
        DrawerWindowTest::TearDown();
    }

    // A library folder with an album data file (none for an empty xml), its entry and its row.
    QString addLibrary(const QString& name, const QByteArray& xml, const QString& position = "0;0")
    {
        // With no xml, the folder is left without AlbumData.xml, which the "no file" and overview
        // cases use.
        const QString folder = makeDir("Pictures/" + name);
        if (!xml.isEmpty())
            writeFile("Pictures/" + name + "/AlbumData.xml", xml);
        // MakeAlias puts an entry for the folder into App()->ListFolder; that entry is where saved
        // positions are stored later.
        const FolderItem entry = App()->MakeAlias(FolderItem(folder), App()->ListFolder);
        EXPECT_EQ(entry.name(), name);
        // Cell 4 holds "false" here, which the tests set to "true" for a locked library. Cell 2 is
        // set to "1" for an empty folder. Cell 6 is the saved tree position, in the form
        // row;scroll;open ids.
        window->LibraryList()->AddRow(QStringList{name, "3/14/09", "2", {}, "false", {}, position});
        return folder;
    }
    // Selecting starts the album-data load; waiting until AlbumDataLoad is idle lets the drawer
    // fill before the test looks.
    void select(int row)
    {
        window->LibraryList()->setListIndex(row);
        waitForInfo();
    }
    void waitForInfo()
    {
        waitUntil([] { return !AlbumDataLoad::instance().isLoading(); });
    }
    bool hasSizeLine() const { return infoText().contains("Size: "); }
    // Waits for the size line; empty when none came.
    QString sizeLine()
    {
        // waitUntil can give up, so the line is checked again and an empty string stands for no
        // size line.
        waitUntil([this] { return hasSizeLine(); });
        return hasSizeLine() ? infoText().section("Size: ", 1) : QString();
    }
    QString infoText() const { return InfoDrawer()->InfoST()->text(); }
    QString title() const { return InfoDrawer()->LibVerST()->text(); }
    ListBox3* tree() const { return InfoDrawer()->InfoList(); }
    // Each tree row reads as "name=id" from cells 0 and 1, for example "Events=-100".
    QStringList rows() const
    {
        QStringList names;
        for (int row = 0; row < tree()->ListCount(); ++row)
            names << tree()->Cell(row, 0) + "=" + tree()->Cell(row, 1);
        return names;
    }
    QString position(int row = 0) const { return window->LibraryList()->Cell(row, 6); }
};

// The fourth field is the parent folder's id, with -1 for none: Kids sits inside Family (3).
const QList<AlbumSpec> v8Albums{{1, "Photos", "Master", -1, 40},
                                {2, "Trip", "Regular", -1, 3},
                                {3, "Family", "Folder"},
                                {4, "Kids", "Regular", 3},
                                {5, "Smart", "Smart"}};

// Each case sets cells 1, 2 and 4 of the row, and some remove the folder. The tree is then
// disabled with the case's message, the title repeats it and the padlock shows. rootDictionary
// stays nil, so no album data is loaded for a refused library.
TEST_F(InfoDrawerTest, LibrariesItCannotDescribeShowWhy)
{
    const struct {
        const char* what;
        QStringList cells; // columns 1, 2, 4 of the row
        bool folderThere;
        const char* message; // the tree's message; empty: no refusal
        const char* title;
        bool padlock;
    } cases[] = {
        {"locked", {"3/14/09", "2", "true"}, true, "Library Locked", "Library Locked", true},
        {"empty folder", {"3/14/09", "1", "false"}, true, "Empty Folder", "Empty Folder", true},
        {"gone from disk", {"3/14/09", "2", "false"}, false, "Library Not Found", "Library Not Found", true},
        {"marked missing", {"n/a", "2", "false"}, false, "Library Not Found", "Library Not Found", true},
    };
    for (const auto& c : cases) {
        // Clearing the list keeps the new library at row 0.
        window->LibraryList()->DeleteAllRows();
        const QString name = QString("Lib %1").arg(c.what);
        const QString folder = addLibrary(name, libraryXml("8.0", v8Albums));
        if (!c.folderThere)
            QDir(folder).removeRecursively();
        window->LibraryList()->setCell(0, 1, c.cells[0]);
        window->LibraryList()->setCell(0, 2, c.cells[1]);
        window->LibraryList()->setCell(0, 4, c.cells[2]);
        select(0);
        EXPECT_TRUE(tree()->disabledNow) << c.what;
        EXPECT_EQ(tree()->disabledMessage[0], c.message) << c.what;
        EXPECT_EQ(title(), c.title) << c.what;
        EXPECT_EQ(InfoDrawer()->BigLockCanvas()->isVisibleTo(InfoDrawer()), c.padlock) << c.what;
        EXPECT_TRUE(window->rootDictionary.isNil()) << c.what;
        // Deselecting makes the next case's select a real change of selection.
        window->LibraryList()->setListIndex(-1);
    }
}

// The text's last line stays above the help button or padlock at every drawer height,
// at its own size where there is room for it.
TEST_F(InfoDrawerTest, TextOfAStateWithAButtonEndsAboveTheButton)
{
    addLibrary("Locked", libraryXml("8.0", v8Albums));
    window->LibraryList()->setCell(0, 4, "true");
    QDir(addLibrary("Gone", {})).removeRecursively();
    window->show();
    window->ShowInfo(true);
    const QLabel* text = InfoDrawer()->InfoST();
    const QWidget* button = InfoDrawer()->BigLockCanvas();
    const struct {
        const char* state;
        int row;
        int ownSize;
    } cases[] = {{"not found", 1, 11}, {"locked", 0, 12}};
    for (const auto& c : cases) {
        for (const int height : {int(InfoDrawer::MinHeight), 200, int(InfoDrawer::MaxHeight)}) {
            InfoDrawer()->setHeight(height);
            select(c.row);
            // Lets the layout apply the new height and text before the label is measured.
            QApplication::processEvents();
            // The tall rectangle lets boundingRect wrap the whole text at the label's width, so
            // its height is that of every wrapped line.
            const QRect wrapped = QFontMetrics(text->font())
                                      .boundingRect(QRect(0, 0, text->width(), 10000), Qt::TextWordWrap, text->text());
            EXPECT_LE(text->y() + wrapped.height(), button->y()) << c.state << " at " << height;
            if (height == InfoDrawer::MaxHeight) {
                EXPECT_EQ(text->font().pixelSize(), c.ownSize) << c.state;
            }
        }
        window->LibraryList()->setListIndex(-1);
        // The overview goes back to 12 px, so a size shrunk for a short drawer is not carried
        // over.
        EXPECT_EQ(text->font().pixelSize(), 12) << "the overview after " << c.state;
    }
}

// A file that yields no dictionary is not a refusal: the tree stays enabled but empty, and the
// title says Unknown.
TEST_F(InfoDrawerTest, AnAlbumDataFileThatGivesNoDictionaryLeavesAnEmptyTree)
{
    const struct {
        const char* what;
        QByteArray xml;
        bool asFolder;
    } cases[] = {
        {"binary", QByteArray("\x00\x01\xff\xfe garbage", sizeof("\x00\x01\xff\xfe garbage") - 1), false},
        {"truncated", libraryXml("8.0", v8Albums).left(200), false},
        {"array root", plist("<array><string>x</string></array>"), false},
        {"a folder so named", {}, true},
        {"no file", {}, false},
    };
    for (const auto& c : cases) {
        window->LibraryList()->DeleteAllRows();
        const QString name = QString("Lib %1").arg(c.what);
        addLibrary(name, c.xml);
        // AlbumData.xml is made as a directory inside the library folder.
        if (c.asFolder)
            makeDir("Pictures/" + name + "/AlbumData.xml");
        select(0);
        EXPECT_FALSE(tree()->disabledNow) << c.what;
        EXPECT_EQ(tree()->ListCount(), 0) << c.what;
        EXPECT_EQ(title(), "Library Version: Unknown") << c.what;
        EXPECT_EQ(infoText(), "") << c.what;
        window->LibraryList()->setListIndex(-1);
    }
}

// Album data whose size says nothing of what it holds is not read at all; the
// tree says why.
TEST_F(InfoDrawerTest, AlbumDataOverTheLimitOrWithAHoleIsRefusedUnread)
{
    // writeSparseFile gives the file the stated size but writes only `written` bytes. One byte
    // over MappedMemory::largestFile is refused for size. A 1 MB file with only 4096 bytes written
    // is refused for its hole. Either way the tree says why and the title says Unknown.
    const struct {
        const char* what;
        qint64 size;
        int written;
        const char* shown;
    } cases[] = {
        {"over 1 GB", MappedMemory::largestFile + 1, 0, "AlbumData.xml is larger than 1 GB"},
        {"a hole before the end", 1 << 20, 4096, "AlbumData.xml has a hole before its end"},
    };
    for (const auto& c : cases) {
        window->LibraryList()->DeleteAllRows();
        const QString name = QString("Lib %1").arg(c.what);
        addLibrary(name, {});
        writeSparseFile("Pictures/" + name + "/AlbumData.xml", c.size, c.written);
        select(0);
        EXPECT_EQ(title(), "Library Version: Unknown") << c.what;
        EXPECT_TRUE(tree()->disabledNow) << c.what;
        EXPECT_EQ(tree()->disabledMessage[0], c.shown) << c.what;
        window->LibraryList()->setListIndex(-1);
    }
}

// Album data that is no regular file is never waited on nor read without end,
// however small its size says it is.
TEST_F(InfoDrawerTest, AlbumDataThatIsNoRegularFileIsRefusedUnread)
{
    addLibrary("Lib fifo", {});
    const QString fifo = home() + "/Pictures/Lib fifo/AlbumData.xml";
    // mkfifo makes a named pipe, which opening for reading could block on until a writer appears;
    // the drawer must refuse it unopened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    select(0);
    EXPECT_EQ(title(), "Library Version: Unknown");
    EXPECT_TRUE(tree()->disabledNow);
    EXPECT_EQ(tree()->disabledMessage[0], "AlbumData.xml is a FIFO");
}

// Any version shows on one line, centred inside the title band: control and
// direction characters as their codes, a title too wide for the band cut at its end.
TEST_F(InfoDrawerTest, TitleStaysInsideItsBand)
{
    const struct {
        const char* what;
        QString version;
        QString title;
    } cases[] = {
        {"plain", "9.1.1", "Library Version: 9.1.1"},
        {"replacement characters", QStringLiteral("5.0.4 \uFFFD\uFFFD\uFFFD"),
         QStringLiteral("Library Version: 5.0.4 \uFFFD\uFFFD\uFFFD")},
        {"direction override", QStringLiteral("5.0\u202E.4"), "Library Version: 5.0\\u202E.4"},
        {"control character", QStringLiteral("5.0\u0085"), "Library Version: 5.0\\u0085"},
        {"200 characters", "5." + QString(198, '8'), "Library Version: 5." + QString(198, '8')},
    };
    window->show();
    window->ShowInfo(true);
    QWidget* band = InfoDrawer()->InfoCanvas();
    const QString shots = qEnvironmentVariable("SHV_BUILD_DIR") + "/shots";
    QDir().mkpath(shots);
    for (const auto& c : cases) {
        window->LibraryList()->DeleteAllRows();
        addLibrary(c.what, libraryXml(c.version.toUtf8(), v8Albums));
        select(0);
        EXPECT_EQ(title(), c.title) << c.what;
        // The band is scanned for pixels darker than gray 150 to find the leftmost and rightmost
        // ink of the title.
        const QImage image = band->grab().toImage();
        int left = image.width(), right = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 150) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // The pointer difference gives the case's index, 0 to 4, used in the picture's file name.
        window->grab().save(shots + "/drawer-title-" + QString::number(&c - cases) + ".png");
        // right stays -1 when no dark pixel was found, which means no title was drawn.
        ASSERT_GE(right, 0) << c.what << ": the title is drawn";
        EXPECT_GE(left, 4) << c.what;
        EXPECT_LE(right, image.width() - 5) << c.what;
        // Centring compares the left margin with the right margin, width - 1 - right. For example,
        // width 300, left 50 and right 248 give margins of 50 and 51, a difference of 1.
        EXPECT_LE(std::abs(left - (image.width() - 1 - right)), 3) << c.what << ": centred";
        window->LibraryList()->setListIndex(-1);
    }
}

// Version 5 lists albums flat by their ids. Version 2 albums with id 0 get the numbers 100 to 102.
// From version 7, Events (-100) comes first, and version 8 adds Faces (-101) and Places (-102)
// after the first album. The third libraryXml argument puts two rolls under Events.
TEST_F(InfoDrawerTest, TreeRowsByVersionAndSavedPosition)
{
    const QList<AlbumSpec> v5{{1, "Library", "Master"}, {2, "Roll", "Special Roll"}, {3, "Trip", "Regular"}};
    const QList<AlbumSpec> looping{{1, "Photos", "Master"},
                                   {7, "Loop", "Folder"},
                                   {8, "Back", "Folder", 7},
                                   {7, "Loop", "Folder", 8}};
    const QList<AlbumSpec> v2{{0, "Photo Library", ""}, {0, "Last Import", ""}, {0, "Trip", ""}, {0, "Home", ""}};
    const struct {
        const char* what;
        QByteArray xml;
        QString position;
        QStringList rows;
    } cases[] = {
        {"iPhoto 5: flat", libraryXml("5.0.4", v5), "0;0", {"Library=1", "Roll=2", "Trip=3"}},
        {"iPhoto 2: numbered rows",
         libraryXml("2.0", v2),
         "0;0",
         {"Photo Library=100", "Last Import=101", "Trip=101", "Home=102"}},
        {"iPhoto 7: Events only",
         libraryXml("7.0", v8Albums, 2),
         "0;0",
         {"Events=-100", "Photos=1", "Trip=2", "Family=3", "Smart=5"}},
        {"iPhoto 8: Faces and Places after the first album",
         libraryXml("8.1.2 (424)", v8Albums, 2),
         "0;0",
         {"Events=-100", "Photos=1", "Faces=-101", "Places=-102", "Trip=2", "Family=3", "Smart=5"}},
        {"iPhoto 9: open Events and folder",
         libraryXml("9.1.1 (555)", v8Albums, 2),
         "0;0;-100,3",
         {"Events=-100", "Roll 1=-100", "Roll 2=-100", "Photos=1", "Faces=-101", "Places=-102", "Trip=2", "Family=3",
          "Kids=4", "Smart=5"}},
        {"a folder id inside a longer id stays closed",
         libraryXml("9.0", v8Albums),
         "0;0;33",
         {"Events=-100", "Photos=1", "Faces=-101", "Places=-102", "Trip=2", "Family=3", "Smart=5"}},
        {"a folder inside itself opens once",
         libraryXml("6.0", looping),
         "0;0;7,8",
         {"Photos=1", "Loop=7", "Back=8", "Loop=7"}},
    };
    // The saved position's third part lists the ids to open. "-100,3" opens Events and Family, and
    // Kids shows under Family. "33" opens nothing, because ids match whole. The looping folders 7
    // and 8 open once each, with no endless expansion.
    for (const auto& c : cases) {
        window->LibraryList()->DeleteAllRows();
        addLibrary(c.what, c.xml, c.position);
        select(0);
        EXPECT_EQ(rows(), c.rows) << c.what;
        // Every case restores row 0 as the selection from its "0;0" position.
        EXPECT_EQ(tree()->ListIndex(), 0) << c.what;
        window->LibraryList()->setListIndex(-1);
    }
}

// Starting from "3;1", row 3 is selected. Opening Events puts -100 in the third part. With the two
// rolls shown, Family is at row 7: Events, Roll 1, Roll 2, Photos, Faces, Places, Trip, Family.
// Opening it gives "7;scroll;-100,3". The other library's entry is untouched.
TEST_F(InfoDrawerTest, PositionFollowsTheTreeAndIsKeptInTheEntry)
{
    addLibrary("Nine", libraryXml("9.0", v8Albums, 2), "3;1");
    addLibrary("Other", libraryXml("9.0", v8Albums), "5;0");
    select(0);
    EXPECT_EQ(tree()->ListIndex(), 3);
    tree()->setExpanded(0, true); // Events: two rolls below it
    EXPECT_EQ(position(0).section(';', 2), "-100");
    tree()->setListIndex(7); // Family, now below the rolls
    tree()->setExpanded(7, true);
    EXPECT_EQ(position(0), QString("7;%1;-100,3").arg(tree()->ScrollPosition()));
    EXPECT_EQ(window->LibraryList()->Cell(1, 6), "5;0");

    const auto stored = [&](const QString& name) {
        // The position is stored as resource 1502 in the entry's resource fork; an entry without a
        // fork reads as "no fork".
        const std::unique_ptr<ResourceFork> fork = App()->ListFolder.child(name).openResourceFork();
        return fork ? QString::fromLatin1(fork->getResource("ShvK", 1502)) : QString("no fork");
    };
    window->saveInfoListRowData(false);
    EXPECT_EQ(stored("Nine"), position(0));
    EXPECT_EQ(stored("Other"), "5;0");
    // Reselecting the library restores the same rows and selection.
    select(1);
    select(0);
    // Kids at row 8 shows that Family stayed open and that row 7 was restored.
    EXPECT_EQ(tree()->ListIndex(), 7);
    EXPECT_EQ(tree()->Cell(8, 0), "Kids");
    // A saved row past the last one selects the first.
    window->LibraryList()->setCell(1, 6, "99;50");
    select(1);
    EXPECT_EQ(tree()->ListIndex(), 0);

    // Without a dictionary (a locked row shown) nothing is written, not even at quit.
    window->saveInfoListRowData(false);
    const QString nine = stored("Nine"), other = stored("Other");
    window->LibraryList()->setCell(1, 4, "true");
    // With row 1 marked locked, LoadInfo shows the refusal and clears rootDictionary, so neither
    // save (false, nor true at quit) writes the changed "2;0".
    window->LoadInfo();
    ASSERT_TRUE(window->rootDictionary.isNil());
    window->LibraryList()->setCell(0, 6, "2;0");
    window->saveInfoListRowData(false);
    EXPECT_EQ(stored("Nine"), nine);
    window->saveInfoListRowData(true);
    EXPECT_EQ(stored("Nine"), nine);
    EXPECT_EQ(stored("Other"), other);
}

// A position that cannot be written leaves the entry as it was and says why: in the
// warning log each time, on the status line once (not at quit), and it is written
// at the next try that can.
TEST_F(InfoDrawerTest, APositionThatCannotBeWrittenIsToldAndTriedAgain)
{
    addLibrary("Nine", libraryXml("9.0", v8Albums, 2), "3;1");
    select(0);
    const auto stored = [] {
        return QString::fromLatin1(App()->ListFolder.child("Nine").openResourceFork()->getResource("ShvK", 1502));
    };
    const struct {
        const char* what;
        bool clear;
        int error; // 0: the write can be made
        bool onStatusLine;
    } cases[] = {
        {"deactivation, no permission", false, EACCES, true},
        {"deactivation again, disk full: told once", false, ENOSPC, false},
        {"deactivation, writable again", false, 0, false},
        {"quit, read-only", true, EROFS, false},
    };
    int row = 0;
    for (const auto& c : cases) {
        tree()->setListIndex(++row);
        const QString before = stored();
        FileCalls::setFault(
            [&c](FileCalls::Call call, const QString&) { return call == FileCalls::Call::Create ? c.error : 0; });
        // Hiding the warning line first means its visibility afterwards reflects this save alone.
        window->WarningST()->hide();
        warnings.clear();
        // The message handler records warnings only during the save and is restored right after
        // it.
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        window->saveInfoListRowData(c.clear);
        qInstallMessageHandler(previous);
        FileCalls::setFault({});
        const QString told = QString("Shelvana could not save the drawer's position for \"Nine\": %1.")
                                 .arg(QString::fromLocal8Bit(std::strerror(c.error)));
        // A failed write leaves the stored value as it was; a successful one stores the row's
        // current position.
        EXPECT_EQ(stored(), c.error ? before : position(0)) << c.what;
        EXPECT_EQ(warnings.contains(told), c.error != 0) << c.what << ": " << warnings.join('\n').toStdString();
        EXPECT_EQ(window->WarningST()->isVisibleTo(window), c.onStatusLine) << c.what;
        if (c.onStatusLine) {
            EXPECT_EQ(window->WarningST()->text(), told) << c.what;
        }
    }
}

// While the library list's disableChange is held, deselecting it sends no change. The tree
// selection that follows then finds no selected library, so row 0 keeps "1;0".
TEST_F(InfoDrawerTest, NothingIsStoredWithoutASelectedLibrary)
{
    addLibrary("Nine", libraryXml("9.0", v8Albums), "1;0");
    select(0);
    const Hold::Holder quiet(window->LibraryList()->disableChange);
    window->LibraryList()->setListIndex(-1);
    tree()->setListIndex(2);
    EXPECT_EQ(position(0), "1;0");
}

// Two selections follow each other without waiting. The version 5 library's load must not fill the
// drawer over the version 8 one, so the wait is for the new rows.
TEST_F(InfoDrawerTest, OnlyTheLatestSelectionFillsTheDrawer)
{
    addLibrary("Old", libraryXml("5.0", {{1, "Old Photos", "Master"}}));
    addLibrary("New", libraryXml("8.0", {{1, "New Photos", "Master"}}));
    window->LibraryList()->setListIndex(0);
    window->LibraryList()->setListIndex(1);
    const QStringList newRows{"Events=-100", "New Photos=1", "Faces=-101", "Places=-102"};
    waitUntil([&] { return rows() == newRows; });
    EXPECT_EQ(rows(), newRows);
    EXPECT_EQ(title(), "Library Version: 8.0");
}

// The drawer's fill holds autoMode; a fill that ends by an exception gives it back.
TEST_F(InfoDrawerTest, AFillEndedByAnExceptionEndsItsHold)
{
    addLibrary("Nine", libraryXml("9.0", v8Albums));
    select(0);
    ASSERT_FALSE(window->autoMode.held());
    {
        const Hold::Holder quiet(window->LibraryList()->disableChange);
        window->LibraryList()->setColumnCount(1); // the row's cells cannot be read
    }
    EXPECT_THROW(window->LoadInfo(), RuntimeException);
    EXPECT_FALSE(window->autoMode.held());
}

TEST_F(InfoDrawerTest, SizeLineOfTheLibraryOrTheAlbum)
{
    // Paths the shell would have changed reach du as they are.
    const QStringList names{"plain.jpg", "quote\" and 'single'.jpg", "$HOME `id`.jpg", "new\nline.jpg"};
    // The Master Image List maps each key to an ImagePath of a 5000-byte file; & and " are escaped
    // so the path survives the XML.
    QByteArray images = "<key>Master Image List</key><dict>";
    QByteArray keys;
    for (int i = 0; i < names.size(); ++i) {
        const QString path = writeFile("Pictures/Sized/Originals/" + names[i], QByteArray(5000, 'x'));
        images += "<key>" + QByteArray::number(i) + "</key><dict><key>ImagePath</key><string>"
                + path.toUtf8().replace("&", "&amp;").replace("\"", "&quot;") + "</string></dict>";
        keys += "<string>" + QByteArray::number(i) + "</string>";
    }
    // Key 9 points at a file that does not exist, which makes the "Broken" album's size "(Error)".
    images += "<key>9</key><dict><key>ImagePath</key><string>" + home().toUtf8() + "/gone.jpg</string></dict></dict>";
    const QList<AlbumSpec> albums{{1, "Photos", "Master"},
                                  {2, "All", "Regular", -1, 4, "<key>KeyList</key><array>" + keys + "</array>"},
                                  {3, "Broken", "Regular", -1, 1,
                                   "<key>KeyList</key><array><string>9</string></array>"},
                                  {4, "Nothing", "Regular"}};
    // With version 6 there are no Events, so the rows are Photos, All, Broken and Nothing. Row 0
    // measures the whole library, and row 3 lists no keys.
    addLibrary("Sized", libraryXml("6.0", albums, 0, images));
    select(0);
    const QString whole = sizeLine();
    EXPECT_TRUE(whole.endsWith(" KB")) << whole.toStdString();
    tree()->setListIndex(1);
    const QString album = sizeLine();
    EXPECT_TRUE(album.endsWith(" KB")) << album.toStdString();
    tree()->setListIndex(2);
    EXPECT_EQ(sizeLine(), "(Error)");
    tree()->setListIndex(3);
    // An album with no KeyList gets no size line within 300 ms.
    EXPECT_TRUE(holdsFor(300, [this] { return !hasSizeLine(); }));
    // A measurement whose row is no longer selected writes nothing.
    tree()->setListIndex(1);
    // Selecting row 1 starts a measurement. Moving to row 0 with the tree's disableChange held
    // leaves that measurement's row unselected, so its result must not be written.
    const Hold::Holder quiet(tree()->disableChange);
    tree()->setListIndex(0);
    EXPECT_TRUE(holdsFor(1000, [this] { return !hasSizeLine(); }));
    EXPECT_EQ(infoText().count("Size: "), 0);
}

TEST_F(InfoDrawerTest, OverviewWithNoLibrarySelected)
{
    addLibrary("A", {});
    addLibrary("B", {});
    addLibrary("C", {});
    // Row 1 gets "02record" in cell 3 and is marked locked; row 2 is marked an empty folder.
    window->LibraryList()->setCell(1, 3, "02record");
    window->LibraryList()->setCell(1, 4, "true");
    window->LibraryList()->setCell(2, 2, "1");
    window->LoadInfo();
    EXPECT_EQ(title(), "Overview");
    EXPECT_EQ(tree()->disabledMessage[0], "No Library Selected");
    // The expected figures are what the overview gives for these three rows; lockedCount(true)
    // must agree with Locked Libraries.
    EXPECT_EQ(infoText(), "Total Libraries: 2\nProtected Libraries: 1\nUnprotected Libraries: 1\n"
                          "Locked Libraries: 1\nUnlocked Libraries: 0\nEmpty Folders: 1");
    EXPECT_EQ(window->lockedCount(true), 1);
    EXPECT_EQ(window->lockedCount(false), 0);
}

TEST_F(InfoDrawerTest, KeysOfTheTree)
{
    addLibrary("Nine", libraryXml("9.0", v8Albums, 2));
    select(0);
    class InfoDrawer* drawer = InfoDrawer();
    // These character codes are the arrow keys InfoList_KeyDown takes: left, right, up and down.
    const QString left(QChar(28)), right(QChar(29)), up(QChar(30)), down(QChar(31));

    // Right opens the selected row 0, Events, and left closes it; both return false.
    EXPECT_FALSE(drawer->InfoList_KeyDown(right));
    EXPECT_TRUE(tree()->Expanded(0));
    EXPECT_FALSE(drawer->InfoList_KeyDown(left));
    EXPECT_FALSE(tree()->Expanded(0));

    // With Control faked, down jumps to the last row and up to the first.
    KeyState::setFake(Qt::ControlModifier);
    drawer->InfoList_KeyDown(down);
    EXPECT_EQ(tree()->ListIndex(), tree()->ListCount() - 1);
    drawer->InfoList_KeyDown(up);
    EXPECT_EQ(tree()->ListIndex(), 0);
    KeyState::setFake(Qt::NoModifier);

    window->searchString.clear();
    // Typed letters build one search string, matched from the top ignoring case. "f" finds Faces,
    // and "fAm" then finds Family.
    drawer->InfoList_KeyDown("f");
    EXPECT_EQ(tree()->Cell(tree()->ListIndex(), 0).toStdString(), "Faces");
    drawer->InfoList_KeyDown("A");
    drawer->InfoList_KeyDown("m"); // one search, from the top, ignoring case
    EXPECT_EQ(tree()->Cell(tree()->ListIndex(), 0).toStdString(), "Family");
    window->searchString.clear();

    App()->libListHasFocus = false;
    // Tab (code 9) hands focus to the library list and is reported as handled.
    EXPECT_TRUE(drawer->InfoList_KeyDown(QString(QChar(9))));
    EXPECT_TRUE(App()->libListHasFocus);

    // y 17 is still inside the heading band, where a click gives focus to the library list; y 18
    // is a row, where focus leaves it.
    EXPECT_TRUE(drawer->InfoList_MouseDown(5, 17)); // the heading band
    EXPECT_TRUE(App()->libListHasFocus);
    EXPECT_FALSE(drawer->InfoList_MouseDown(5, 18));
    EXPECT_FALSE(App()->libListHasFocus);

    window->LibraryList()->setListIndex(-1);
    // With no library selected, the tree shows its message, and Tab is not taken by the drawer.
    EXPECT_FALSE(drawer->InfoList_KeyDown(QString(QChar(9)))); // the message shows: keys are the list's
}

// The right-click menu for Trip's row is the reference; every context key must show the same items
// and open the menu at that row.
TEST_F(InfoDrawerTest, ContextKeysOpenTheSelectedTreeRowsMenuAtTheRow)
{
    addLibrary("Nine", libraryXml("9.0", v8Albums, 2));
    window->show();
    select(0);
    const int trip = rows().indexOf("Trip=2");
    ASSERT_GE(trip, 0);
    QMenu* menu = window->ListContentCM();
    const QRect row = tree()->visualRect(tree()->rows().index(trip, 0));
    QTest::mouseClick(tree()->viewport(), Qt::RightButton, {}, row.center());
    const QStringList rightClick = itemsOnceShown(menu);
    ASSERT_FALSE(rightClick.isEmpty());
    menu->close();

    for (const ContextKey& k : contextKeys) {
        tree()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tree(), k.key, k.modifiers);
        EXPECT_EQ(itemsOnceShown(menu), rightClick) << k.what;
        EXPECT_TRUE(opensAtRow(menu, tree(), trip)) << k.what;
        menu->close();
    }
}

// Showing grows the window by the drawer's height, and the drawer is 80 px narrower than the
// window. setHeight clamps: 500 becomes MaxHeight and 10 becomes MinHeight. Hiding shrinks the
// window back.
TEST_F(InfoDrawerTest, ShowingGrowsTheWindowByTheDrawer)
{
    window->show();
    QApplication::processEvents();
    const int before = window->height();
    const auto grownBy = [&](int drawer) { return waitUntil([&] { return window->height() == before + drawer; }); };
    window->ShowInfo(true);
    EXPECT_TRUE(grownBy(InfoDrawer()->height()));
    EXPECT_EQ(InfoDrawer()->Width(), window->width() - 80);
    InfoDrawer()->setHeight(500);
    EXPECT_EQ(InfoDrawer()->Height(), InfoDrawer::MaxHeight);
    EXPECT_TRUE(grownBy(InfoDrawer()->height()));
    window->ShowInfo(false);
    EXPECT_TRUE(grownBy(0));
    InfoDrawer()->setHeight(10);
    EXPECT_EQ(InfoDrawer()->Height(), InfoDrawer::MinHeight);
}

// A window as tall as the screen's work area, one at its foot, and a maximised one keep
// their whole frame inside the area with the drawer shown at its full height; hiding it
// gives back the size and place from before, and a maximised window stays maximised.
TEST_F(InfoDrawerTest, ShowingKeepsTheWindowInsideTheScreen)
{
    window->setMenuBar(Menu()->createMenuBar(window));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QRect area = window->screen()->availableGeometry();
    // The tallest case is the lower of the work area's height and the window's maximum height plus
    // the frame's top and bottom margins.
    const int tallest = std::min(area.height(), window->maximumHeight() + frame().top() + frame().bottom());
    const struct {
        const char* what;
        QRect frame; // empty: maximised
    } cases[] = {
        {"as tall as the screen", QRect(area.left(), area.top(), 640, tallest)},
        {"at the screen's foot", QRect(area.left(), area.bottom() - 399, 640, 400)},
        {"maximised", QRect()},
    };
    for (const auto& c : cases) {
        // "At the screen's foot" starts at bottom - 399 with height 400, so its frame's last row
        // is the area's bottom.
        ASSERT_TRUE(showIn(c.frame)) << c.what;
        const QRect before = window->geometry();
        window->ShowInfo(true);
        EXPECT_TRUE(waitUntil([&] { return area.contains(window->frameGeometry()); }))
            << c.what << ": " << window->frameGeometry().top() << " + " << window->frameGeometry().height();
        EXPECT_EQ(InfoDrawer()->height(), InfoDrawer()->minimumHeight()) << c.what;
        // The drawer ends on the central widget's last pixel row, so it is not clipped.
        EXPECT_EQ(InfoDrawer()->geometry().bottom(), window->centralWidget()->height() - 1) << c.what;
        EXPECT_EQ(window->isMaximized(), c.frame.isEmpty()) << c.what;
        window->ShowInfo(false);
        EXPECT_TRUE(waitUntil([&] { return window->geometry() == before; }))
            << c.what << ": " << window->geometry().top() << " + " << window->geometry().height() << " after "
            << before.top() << " + " << before.height();
        EXPECT_EQ(window->isMaximized(), c.frame.isEmpty()) << c.what;
    }
}

// A window at the work area's foot maximised, the drawer shown or hidden meanwhile, comes
// back at its size from before, with the drawer's height while the drawer shows, its whole
// frame inside the area.
TEST_F(InfoDrawerTest, ComingBackFromMaximisedTakesTheSizeFromBeforeWithTheDrawerAsItShowsThen)
{
    window->setMenuBar(Menu()->createMenuBar(window));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QRect area = window->screen()->availableGeometry();
    const struct {
        const char* what;
        bool shownBefore;
        bool shownMaximised;
    } cases[] = {
        {"shown while maximised", false, true},
        {"hidden while maximised", true, false},
        {"shown all along", true, true},
        {"hidden all along", false, false},
    };
    for (const auto& c : cases) {
        window->ShowInfo(false);
        // The size is the minimum plus the frame plus 70 px. Adding (1, 1) to bottomRight minus
        // the size makes the last pixel land on the area's corner. For example, a bottom of 1079
        // and a height of 500 give a top of 580.
        const QSize outer = window->minimumSize().grownBy(frame()) + QSize(0, 70);
        ASSERT_TRUE(showIn(QRect(area.bottomRight() - QPoint(outer.width(), outer.height()) + QPoint(1, 1), outer)))
            << c.what;
        const QRect before = window->geometry();
        window->ShowInfo(c.shownBefore);
        ASSERT_TRUE(showIn(QRect())) << c.what;
        window->ShowInfo(c.shownMaximised);
        window->showNormal();
        // Coming back from maximised, the window is the size from before plus the drawer's height
        // if the drawer showed while it was maximised.
        const int drawer = c.shownMaximised ? InfoDrawer()->height() : 0;
        EXPECT_TRUE(waitUntil([&] {
            return !window->isMaximized() && window->size() == before.size() + QSize(0, drawer)
                && area.contains(window->frameGeometry());
        })) << c.what
            << ": " << window->frameGeometry().top() << " + " << window->frameGeometry().height() << " for "
            << before.height() << " + " << drawer;
        EXPECT_EQ(window->geometry().left(), before.left()) << c.what;
        if (c.shownMaximised) {
            EXPECT_EQ(InfoDrawer()->geometry().bottom(), window->centralWidget()->height() - 1) << c.what;
        }
    }
}

// A window the user moved while the drawer shows stays where it was put when the drawer
// hides, and gives back the drawer's height.
TEST_F(InfoDrawerTest, AWindowMovedWhileTheDrawerShowsStaysWhereItWasPut)
{
    window->setMenuBar(Menu()->createMenuBar(window));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QRect area = window->screen()->availableGeometry();
    const QSize outer = window->minimumSize().grownBy(frame()) + QSize(0, 70);
    const QRect atTheFoot(area.bottomRight() - QPoint(outer.width(), outer.height()) + QPoint(1, 1), outer);
    const struct {
        const char* what;
        std::function<QPoint(QPoint)> put; // the frame's top-left, from the lifted one
    } cases[] = {
        {"to the area's top left", [&](QPoint) { return area.topLeft(); }},
        {"to the left only", [&](QPoint lifted) { return QPoint(area.left(), lifted.y()); }},
        {"up a little", [&](QPoint lifted) { return lifted - QPoint(0, 20); }},
    };
    for (const auto& c : cases) {
        window->ShowInfo(false);
        ASSERT_TRUE(showIn(atTheFoot)) << c.what;
        const QRect before = window->geometry();
        window->ShowInfo(true);
        ASSERT_TRUE(waitUntil([&] { return window->height() == before.height() + InfoDrawer()->height(); })) << c.what;
        // At the foot the drawer cannot fit below, so showing it must have lifted the window;
        // without that, the move would test nothing.
        ASSERT_LT(window->geometry().top(), before.top()) << c.what << ": the window was not lifted";
        // Each case computes where to put the frame from where the lift left it.
        const QPoint put = c.put(window->frameGeometry().topLeft());
        window->move(put);
        ASSERT_TRUE(waitUntil([&] { return window->frameGeometry().topLeft() == put; })) << c.what;
        window->ShowInfo(false);
        EXPECT_TRUE(waitUntil([&] {
            return window->frameGeometry().topLeft() == put && window->size() == before.size();
        })) << c.what
            << ": " << window->frameGeometry().left() << "," << window->frameGeometry().top() << " " << window->width()
            << "x" << window->height() << " for " << put.x() << "," << put.y() << " " << before.width() << "x"
            << before.height();
    }
}

// Under a window manager at a fractional scale, where the toolkit's pixels name device pixels
// only to the nearest: a window at a place they cannot name, or at the work area's foot, has its
// whole frame inside the work area in device pixels while the drawer shows, and the round gives
// back the window's device geometry from before. The device pixels are the X server's: off X there is nothing to look at.
TEST_F(InfoDrawerTest, ARoundOfTheDrawerGivesBackTheWindowToTheDevicePixel)
{
    // WindowMapping reads geometry from the X server, so other platforms are skipped.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "device pixels are asked of the X server";
    window->setMenuBar(Menu()->createMenuBar(window));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QWindow& native = *window->windowHandle();
    ASSERT_TRUE(waitUntil([&] { return WindowMapping::frameExtents(native) && WindowMapping::workArea(); }));
    const QRect area = *WindowMapping::workArea();
    const qreal ratio = window->devicePixelRatioF();
    const auto device = [&] { return WindowMapping::clientArea(native).value_or(QRect()); };
    // The client area plus the frame extents gives the whole frame in device pixels.
    const auto outer = [&] { return device().marginsAdded(WindowMapping::frameExtents(native).value_or(QMargins())); };
    const auto text = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height()).toStdString();
    };
    // outer height minus the top extent is the client height plus the bottom extent, so foot is
    // the client y whose frame ends on the area's bottom. For example, bottom 1079, outer 600 and
    // a top extent of 30 give 1080 - 570 = 510.
    const int foot = area.bottom() + 1 - (outer().height() - device().top() + outer().top());
    const struct {
        const char* what;
        QPoint place; // the client area's, in device pixels
    } cases[] = {
        {"high up", {100, 100}},
        {"low", {100, 400}},
        {"one pixel further", {101, 401}},
        {"at the foot", {101, foot}},
    };
    // The window has the geometry on the X server, and the toolkit has heard of it.
    const auto settled = [&](const std::function<bool(const QRect&)>& holds) {
        // A toolkit value counts as heard if it times the ratio lies within one ratio of the
        // device value. At 1.25, x 81 gives 101.25 against device 101.
        const auto heard = [&](int pixels, int device) { return std::abs(pixels * ratio - device) < ratio; };
        return waitUntil([&] {
            const QRect now = device(), believed = window->geometry();
            return holds(now) && heard(believed.x(), now.x()) && heard(believed.y(), now.y())
                && heard(believed.width(), now.width()) && heard(believed.height(), now.height());
        });
    };
    // Places such as 101,401 fall between toolkit pixels at a fractional ratio, since 101 / 1.25
    // is 80.8.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->ShowInfo(false);
        WindowMapping::moveClientArea(native, c.place);
        ASSERT_TRUE(settled([&](const QRect& now) { return now.topLeft() == c.place; })) << text(device());
        const QRect before = device();
        window->ShowInfo(true);
        EXPECT_TRUE(settled([&](const QRect& now) {
            return now.width() == before.width() && now.height() > before.height() && area.contains(outer());
        })) << "frame "
            << text(outer()) << " in " << text(area);
        window->ShowInfo(false);
        EXPECT_TRUE(settled([&](const QRect& now) { return now == before; }))
            << text(device()) << ", " << text(before) << " before";
    }
}

// The window manager hears the window's own largest size: the content's, the menu bar
// and the drawer while it shows; a window asked for more keeps no band round its content.
TEST_F(InfoDrawerTest, TheWindowIsNoLargerThanItsContent)
{
    window->setMenuBar(Menu()->createMenuBar(window));
    window->show();
    const QSize content = window->contentArea()->maximumSize();
    const int bar = window->menuBar()->sizeHint().height();
    // The content's own maximum of 1000x900 is the base from which the window's largest size is
    // built.
    ASSERT_EQ(content, QSize(1000, 900));
    const struct {
        const char* what;
        bool drawer;
    } cases[] = {{"without the drawer", false}, {"with the drawer", true}, {"the drawer hidden again", false}};
    for (const auto& c : cases) {
        window->ShowInfo(c.drawer);
        const int drawer = c.drawer ? InfoDrawer()->height() : 0;
        const QSize largest(content.width(), content.height() + bar + drawer);
        EXPECT_TRUE(waitUntil([&] { return window->maximumSize() == largest; }))
            << c.what << ": " << window->maximumSize().width() << "x" << window->maximumSize().height();
        EXPECT_EQ(window->windowHandle()->maximumSize(), largest) << c.what;
        // Asking for 2000x2000 must stop at the largest size with the content exactly at its
        // maximum, leaving no band around it; resizing back to 600x300 prepares the next case.
        window->resize(2000, 2000);
        EXPECT_TRUE(waitUntil([&] { return window->contentArea()->size() == content; })) << c.what;
        EXPECT_EQ(window->size(), largest) << c.what;
        window->resize(600, 300);
    }
}

// masterInfoListRow finds the Master album's row, not an album named Library: -1 with no albums,
// and 1 when Master comes second in a flat list.
TEST_F(InfoDrawerTest, WholeLibraryRow)
{
    const struct {
        QList<AlbumSpec> albums;
        int row;
    } cases[] = {
        {{}, -1},
        {{{1, "photos", "Master"}}, 0},
        {{{2, "Trip", "Regular"}, {1, "Photos", "Master"}, {3, "Library", "Regular"}}, 1},
    };
    for (const auto& c : cases) {
        window->LibraryList()->DeleteAllRows();
        addLibrary(QString("L%1").arg(c.row), libraryXml("5.0", c.albums));
        select(0);
        EXPECT_EQ(window->masterInfoListRow(), c.row);
        window->LibraryList()->setListIndex(-1);
    }
}

// Pictures of the drawer under the window, kept under the build folder, for a look.
TEST_F(InfoDrawerTest, PicturesOfTheDrawer)
{
    const QByteArray images = "<key>Master Image List</key><dict><key>1</key><dict><key>ImagePath</key><string>"
                            + writeFile("Pictures/Nine/Originals/a.jpg", QByteArray(9000, 'x')).toUtf8()
                            + "</string></dict></dict>";
    QList<AlbumSpec> nine = v8Albums;
    // Giving Trip a KeyList with the one image makes its size line appear in the picture.
    nine[1].extra = "<key>KeyList</key><array><string>1</string></array>";
    // "0;0;-100,3" opens Events and Family, so Trip is at row 6 below the two rolls.
    addLibrary("Nine", libraryXml("9.1.1 (555)", nine, 2, images), "0;0;-100,3");
    addLibrary("Five", libraryXml("5.0.4", {{1, "Library", "Master", -1, 812},
                                            {2, "Roll 12", "Special Roll"},
                                            {3, "Trip", "Regular", -1, 40},
                                            {4, "Best", "Smart"},
                                            {5, "Book", "Book"},
                                            {6, "Show", "SlideShow"}}));
    addLibrary("Locked", libraryXml("8.0", v8Albums));
    window->LibraryList()->setCell(2, 4, "true");
    // Forty bytes of a plist that stops inside its first key, which gives the "damaged" picture.
    addLibrary("Damaged", QByteArray("<?xml version=\"1.0\"?><plist><dict><key>", 40));
    QDir(addLibrary("Gone", {})).removeRecursively();

    window->show();
    window->ShowInfo(true);
    const QString folder = qEnvironmentVariable("SHV_BUILD_DIR") + "/shots";
    QDir().mkpath(folder);
    const auto shot = [&](const QString& name) {
        QApplication::processEvents();
        const QImage image = window->grab().toImage();
        image.save(folder + "/drawer-" + name + ".png");
        return image;
    };
    const auto band = [&](const QImage& image) {
        const QWidget* canvas = InfoDrawer()->InfoCanvas();
        // (4, 30) inside the InfoCanvas lies on the band, whose grey must be 203, 203, 203.
        return image.pixelColor(canvas->mapTo(window, QPoint(4, 30)));
    };
    select(0);
    tree()->setListIndex(6); // Trip, below the open Events, with a size line
    sizeLine();
    EXPECT_EQ(band(shot("nine")), QColor(203, 203, 203));
    select(1);
    shot("five");
    select(2);
    const QImage locked = shot("locked");
    const QWidget* padlock = InfoDrawer()->BigLockCanvas();
    // The padlock's middle must differ from the band's grey, showing that it is drawn.
    EXPECT_NE(locked.pixelColor(padlock->mapTo(window, QPoint(25, 25))), QColor(203, 203, 203));
    select(3);
    shot("damaged");
    select(4);
    shot("not-found");
    window->LibraryList()->setListIndex(-1);
    shot("overview");
}

} // namespace

// The title and the statistics lie on the light grey band whatever the desktop's palette:
// under a dark one their text is still dark enough to read there while the window is
// active, and looks unlike it while the window is not.
TEST_F(InfoDrawerTest, BandTextReadsOnTheGreyBandInADarkPalette)
{
    const QPalette desktop = QApplication::palette();
    QApplication::setPalette(darkPalette());
    // The window is made again so that it is built under the dark palette; IL must then name the
    // new tree.
    delete ListWindow();
    window = ListWindow();
    MainModule::IL = InfoDrawer()->InfoList();
    const QColor band(203, 203, 203);
    auto shownText = [] { return InfoDrawer()->InfoST()->palette().color(QPalette::WindowText); };
    InfoDrawer()->Activate();
    // Active band text must reach the readable contrast on the grey band and be what the
    // statistics label shows.
    EXPECT_GE(GroundColour::contrast(InfoDrawer()->theTextColor, band), GroundColour::readable);
    EXPECT_EQ(shownText(), InfoDrawer()->theTextColor);
    const QColor active = InfoDrawer()->theTextColor;
    InfoDrawer()->Deactivate();
    EXPECT_NE(InfoDrawer()->theTextColor, active) << "inactive looks unlike active";
    QApplication::setPalette(desktop);
}

// The band's texts are made from the palette their recipe is handed, whatever the drawer's
// own: the text colour of the window's state in it, which reads on the band.
TEST_F(InfoDrawerTest, BandTextIsMadeFromThePaletteItIsHanded)
{
    // Active and Inactive WindowText are both navy and only Disabled is plum. The inactive state
    // expecting plum shows that the drawer takes the Disabled colour while the window is not
    // active.
    const QColor activeNavy(0, 0, 128), greyedPlum(80, 0, 80);
    QPalette handed = QApplication::style()->standardPalette();
    handed.setColor(QPalette::Active, QPalette::WindowText, activeNavy);
    handed.setColor(QPalette::Inactive, QPalette::WindowText, activeNavy);
    handed.setColor(QPalette::Disabled, QPalette::WindowText, greyedPlum);
    const struct {
        const char* state;
        std::function<void()> take;
        QColor text;
    } states[] = {
        {"active", [] { InfoDrawer()->Activate(); }, activeNavy},
        {"inactive", [] { InfoDrawer()->Deactivate(); }, greyedPlum},
    };
    for (const auto& s : states) {
        s.take();
        // OwnPalette::of gives the label's recipe, which turns the handed palette into the label's
        // palette.
        const QPalette made = OwnPalette::of(InfoDrawer()->InfoST())(handed);
        const std::string text = s.text.name().toStdString();
        EXPECT_EQ(made.color(QPalette::WindowText).name().toStdString(), text) << s.state;
        EXPECT_EQ(InfoDrawer()->theTextColor.name().toStdString(), text) << s.state << ": the title's colour";
    }
}

// The tree is one white ground under a light and a dark desktop palette, its rows and the
// space below them alike; its heading reads there, greyed too while the tree says why it
// is empty, and so does that message; the band's texts read while the window is active and
// while it is not.
TEST_F(InfoDrawerTest, TreeIsOneGroundAndEveryTextReadsInLightAndDarkPalettes)
{
    const QPalette desktop = QApplication::palette();
    const QColor band(203, 203, 203);
    for (const NamedPalette& p : lightAndDarkPalettes()) {
        QApplication::setPalette(p.palette);
        delete ListWindow();
        window = ListWindow();
        MainModule::IL = InfoDrawer()->InfoList();
        // Each palette gets a new window, with InfoMB's value set on it.
        window->InfoMB()->value = true;
        const QList<AlbumSpec> twoAlbums{{1, "Photos", "Master", -1, 4}, {2, "Trip", "Regular", -1, 3}};
        addLibrary(QString(p.what) + " two albums", libraryXml("8.0", twoAlbums));
        addLibrary(QString(p.what) + " empty", libraryXml("8.0", twoAlbums));
        // The second library is marked an empty folder, so selecting it greys the tree and shows
        // its message.
        window->LibraryList()->setCell(1, 2, "1");
        window->show();
        window->ShowInfo(true);
        select(0);
        // Clearing the tree's selection keeps a highlight out of the first row's pixel.
        tree()->setListIndex(-1);
        ASSERT_GT(tree()->ListCount(), 0) << p.what;
        const QImage rows = tree()->viewport()->grab().toImage();
        const QPoint inFirstRow(rows.width() - 4, 10);
        const QPoint belowTheRows(rows.width() - 4, rows.height() - 4);
        // At 21 px per row, the sampled point must lie below every row for the comparison to test
        // the empty space.
        ASSERT_GT(belowTheRows.y(), tree()->ListCount() * 21) << p.what;
        EXPECT_EQ(rows.pixelColor(belowTheRows), rows.pixelColor(inFirstRow)) << p.what;

        const QPalette heading = tree()->header()->palette();
        const struct {
            const char* state;
            QPalette::ColorGroup group;
        } states[] = {{"active", QPalette::Active}, {"inactive", QPalette::Inactive}, {"greyed", QPalette::Disabled}};
        for (const auto& s : states) {
            EXPECT_GE(GroundColour::contrast(heading.color(s.group, QPalette::ButtonText),
                                             heading.color(s.group, QPalette::Button)),
                      GroundColour::readable)
                << p.what << ", heading " << s.state;
        }
        select(1);
        EXPECT_FALSE(tree()->header()->isEnabled()) << p.what << ": an empty folder greys the tree";
        // The darkest pixel in the viewport is the message's strongest ink; it must read against
        // white.
        const QImage message = tree()->viewport()->grab().toImage();
        QColor darkest = Qt::white;
        for (int y = 0; y < message.height(); ++y) {
            for (int x = 0; x < message.width(); ++x) {
                if (message.pixelColor(x, y).lightness() < darkest.lightness())
                    darkest = message.pixelColor(x, y);
            }
        }
        EXPECT_GE(GroundColour::contrast(darkest, Qt::white), GroundColour::readable)
            << p.what << ": the tree's message, at its strongest, is " << qPrintable(darkest.name());

        InfoDrawer()->Activate();
        const QColor active = InfoDrawer()->theTextColor;
        InfoDrawer()->Deactivate();
        // Both the active and the inactive band text must read on the grey band, and they must
        // differ.
        for (const QColor& text : {active, InfoDrawer()->theTextColor})
            EXPECT_GE(GroundColour::contrast(text, band), GroundColour::readable) << p.what << ", band text";
        EXPECT_NE(InfoDrawer()->theTextColor, active) << p.what << ": inactive looks unlike active";
        window->hide();
    }
    QApplication::setPalette(desktop);
}
