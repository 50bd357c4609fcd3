// The drawer's texts and row looks, without a window.
#include "InfoFixtures.h"
#include "TestHome.h"

#include "artwork/Artwork.h"
#include "libinfo/DuTotal.h"
#include "libinfo/InfoPosition.h"
#include "libinfo/InfoRowKinds.h"
#include "libinfo/InfoStatistics.h"
#include "libinfo/MainModuleAlbumData.h"

#include <gtest/gtest.h>

namespace {

// Loads album data the way the application does: load writes the XML to Lib/AlbumData.xml under
// the test home with writeFile and reads it back through MainModule::loadAlbumDataFile, so each
// test sees what a file load gives rather than a parse from memory.
class InfoText : public TestHome {
protected:
    PlistDictionary load(const QByteArray& xml)
    {
        return MainModule::loadAlbumDataFile(FolderItem(writeFile("Lib/AlbumData.xml", xml)));
    }
};

// A position's text is index;scroll with an optional third field of comma-separated expanded ids;
// each good text must parse to its fields and print back unchanged through text(), so parse and
// text() stay inverse.
TEST(InfoPosition, TextRoundTripsAndDamagedTextIsRefused)
{
    const struct {
        const char* text;
        int index, scroll;
        QStringList ids;
    } good[] = {
        {"0;0", 0, 0, {}},
        {"4;2", 4, 2, {}},
        {"4;1;-100,27", 4, 1, {"-100", "27"}},
    };
    for (const auto& c : good) {
        const std::optional<InfoPosition> position = InfoPosition::parse(c.text);
        ASSERT_TRUE(position) << c.text;
        EXPECT_EQ(position->index, c.index) << c.text;
        EXPECT_EQ(position->scroll, c.scroll) << c.text;
        EXPECT_EQ(position->expandedIds, c.ids) << c.text;
        EXPECT_EQ(position->text(), c.text);
    }
    // Damaged texts give no position at all, never a partial one: an empty text, a lone field, a
    // non-number index, four fields, and bytes that are not digits before the separator.
    for (const char* damaged : {"", "0", "x;0", "1;2;3;4", "\x01\xff;0"})
        EXPECT_FALSE(InfoPosition::parse(QString::fromLatin1(damaged))) << damaged;

    // isExpanded matches whole ids: in "-100,112" the 12 ends 112 and the 100 is -100 without its
    // sign, yet both are false; only -100 itself is true.
    const InfoPosition listed = *InfoPosition::parse("4;2;-100,112");
    EXPECT_TRUE(listed.isExpanded(-100));
    EXPECT_FALSE(listed.isExpanded(12)); // a whole item, not a part of one
    EXPECT_FALSE(listed.isExpanded(100));
}

// libraryVersionText drops the build number in parentheses, "8.1.2 (424)" giving "8.1.2", and
// shows a stored 3.0 or 3.0.x as 4.0 or 4.0.x, while "3.05" is left alone. majorVersionOf reads
// the leading number of that shown text, so "3.0.2" gives 4, and it gives 0 for an empty or
// non-numeric text such as "beta".
TEST(InfoVersion, TitleAndMajorVersionFromTheApplicationVersion)
{
    const struct {
        const char* stored;
        const char* shown;
        int major;
    } cases[] = {
        {"8.1.2 (424)", "8.1.2", 8}, {"9.1.1 (555)", "9.1.1", 9}, {"3.0.2", "4.0.2", 4}, {"3.0", "4.0", 4},
        {"13.0", "13.0", 13},        {"3.05", "3.05", 3},         {"5.0.4", "5.0.4", 5}, {"", "", 0},
        {"beta", "beta", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(libraryVersionText(c.stored), c.shown) << c.stored;
        EXPECT_EQ(majorVersionOf(libraryVersionText(c.stored)), c.major) << c.stored;
    }
}

// infoRowKind chooses picture, mask and phrase from the album type, the major version and the
// row's level. The table pins the turns: Special Roll moves from the roll icon and "This Roll" at
// 6 to a last-import icon and "This Event" at 7, with the version 9 picture only at top level;
// Subscribed and Published change phrase by level; Folder at major 0 takes the version 9 folder
// picture; and a lowercase "master" still matches.
TEST(InfoRowKinds, PictureAndPhraseByTypeVersionAndLevel)
{
    using L = InfoRowLevel;
    const struct {
        const char* type;
        int major;
        L level;
        PicturePtr (*picture)();
        PicturePtr (*mask)();
        const char* phrase;
    } cases[] = {
        {"Regular", 2, L::TopLevel, v2AlbumIcon, v2AlbumIconMask, "Album"},
        {"Master", 2, L::TopLevel, v2LibraryIcon, v2LibraryIconMask, "The Entire Library"},
        {"Special Roll", 6, L::TopLevel, v5RollIcon, v5RollIconMask, "This Roll"},
        {"Special Roll", 7, L::TopLevel, v7LastImport, v7LastImportMask, "This Event"},
        {"Special Roll", 9, L::TopLevel, v9LastImport, v9LastImportMask, "This Event"},
        {"Special Roll", 9, L::Child, v7LastImport, v7LastImportMask, "This Event"},
        {"Master", 4, L::TopLevel, v4LibraryIcon, v4LibraryIconMask, "The Entire Library"},
        {"master", 10, L::Child, v7LibraryIcon, v7LibraryIconMask, "The Entire Library"},
        {"Regular", 5, L::Child, v5AlbumIcon, v5AlbumIconMask, "This Album"},
        {"Special Month", 8, L::TopLevel, v7CalIcon, v7CalIconMask, "This Calendar"},
        {"Folder", 6, L::Child, v5FolderIcon, v5FolderIconMask, "This Folder"},
        {"Folder", 8, L::TopLevel, v8FolderIcon, v8FolderIconMask, "This Folder"},
        {"Folder", 0, L::TopLevel, v9FolderIcon, v9FolderIconMask, "This Folder"},
        {"SlideShow", 7, L::TopLevel, v5SlideShowIcon, v5SlideShowIconMask, "This Slide Show"},
        {"Smart", 7, L::TopLevel, v5SmartAlbumIcon, v5SmartAblumIconMask, "This Smart Album"},
        {"Subscribed", 6, L::TopLevel, v6SubscribedIcon, v6SubscribedIconMask, "This Photocast"},
        {"Subscribed", 6, L::Child, v6SubscribedIcon, v6SubscribedIconMask, "This Subscribed Photocast"},
        {"Published", 6, L::TopLevel, v5AlbumIcon, v5AlbumIconMask, "This Photocast"},
        {"Published", 6, L::Child, v5AlbumIcon, v5AlbumIconMask, "This Published Photocast"},
        {"Flagged", 6, L::TopLevel, v7FlaggedIcon, v7FlaggedIconMask, "This Roll"},
        {"Shelf", 9, L::TopLevel, v7FlaggedIcon, v7FlaggedIconMask, "This Event"},
        {"Event", 9, L::Child, v7EventIcon, v7EventIconMask, "This Event"},
    };
    for (const auto& c : cases) {
        const std::optional<InfoRowKind> kind = infoRowKind(c.type, c.major, c.level);
        ASSERT_TRUE(kind) << c.type << " " << c.major;
        EXPECT_EQ(kind->picture, c.picture()) << c.type << " " << c.major;
        EXPECT_EQ(kind->mask, c.mask()) << c.type << " " << c.major;
        EXPECT_EQ(kind->phrase, c.phrase) << c.type << " " << c.major;
    }
    // An Event type gives no kind at top level, and an unrecognised type gives none as a child.
    EXPECT_FALSE(infoRowKind("Event", 9, InfoRowLevel::TopLevel));
    EXPECT_FALSE(infoRowKind("Mystery", 9, InfoRowLevel::Child));
}

// groupedCount puts a comma before each group of three digits counted from the right, keeping the
// sign in front: 1234567 gives "1,234,567", -1234 gives "-1,234", and zero prints as "0" rather
// than an empty text.
TEST(InfoCounts, GroupedByThreesWithZeroShown)
{
    const struct {
        qint64 count;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {999, "999"}, {1234, "1,234"}, {1234567, "1,234,567"}, {-1234, "-1,234"}};
    for (const auto& c : cases)
        EXPECT_EQ(groupedCount(c.count), c.text);
}

// Tracing the list: album is 3 (A, the Published P and In F inside the folder), published 1 counts
// P again, smartAlbum 1 is S inside the folder, shelf 1 comes from the Flagged row, and the Master
// row adds to none of the checked counts.
TEST_F(InfoText, LibraryTotalsCountEveryAlbumOnceWhateverIsOpen)
{
    // Regular and Published count as regular albums; the folder's albums count while it is closed.
    const PlistDictionary root = load(libraryXml("7.1", {{1, "Photos", "Master", -1, 50},
                                                         {2, "A", "Regular"},
                                                         {3, "P", "Published"},
                                                         {4, "F", "Folder"},
                                                         {5, "In F", "Regular", 4},
                                                         {6, "S", "Smart", 4},
                                                         {7, "Show", "SlideShow"},
                                                         {8, "Odd", "Mystery"},
                                                         {9, "Untyped", ""},
                                                         {10, "Shelf", "Flagged"}}));
    const AlbumTypeCounts counts = AlbumTypeCounts::ofLibrary(root, 7);
    EXPECT_EQ(counts.album, 3);
    EXPECT_EQ(counts.published, 1);
    EXPECT_EQ(counts.folder, 1);
    EXPECT_EQ(counts.smartAlbum, 1);
    EXPECT_EQ(counts.slideShow, 1);
    EXPECT_EQ(counts.shelf, 1);
    EXPECT_EQ(counts.unknownRoll, 1);

    // The version 2 rows all have empty types, yet the four give two regular albums and one
    // special roll, so one row falls in neither count.
    const PlistDictionary v2 = load(
        libraryXml("2.0", {{0, "Photo Library", ""}, {0, "Last Import", ""}, {0, "Trip", ""}, {0, "Home", ""}}));
    const AlbumTypeCounts old = AlbumTypeCounts::ofLibrary(v2, 2);
    EXPECT_EQ(old.album, 2);
    EXPECT_EQ(old.specialRoll, 1);
}

// The cases show where each number comes from: Items: 77 on the events row is the items argument,
// Events: 3 is the 3 passed to libraryXml, the library and untyped rows append totals from the
// counts argument (album set to 1234) rather than from the XML, and the folder row counts its own
// tree, so Sub and the Smart album Deep inside Sub both appear.
TEST_F(InfoText, StatisticsByVersionAndRow)
{
    const QByteArray slideShow = "<key>SecondsPerSlide</key><integer>3</integer><key>PlayMusic</key><true/>"
                                 "<key>SongPath</key><string>/Users/a/Music/Theme.mp3</string>"
                                 "<key>RepeatSlideShow</key><false/><key>TransitionName</key><string>Dissolve</string>";
    const QByteArray noMusic = "<key>SecondsPerSlide</key><integer>3</integer><key>PlayMusic</key><false/>"
                               "<key>RepeatSlideShow</key><true/><key>TransitionName</key><string>Cube</string>";
    const QList<AlbumSpec> albums{{1, "Photos", "Master", -1, 1234567},
                                  {2, "A", "Regular", -1, 12},
                                  {3, "F", "Folder"},
                                  {4, "In F", "Regular", 3},
                                  {5, "Sub", "Folder", 3},
                                  {6, "Deep", "Smart", 5},
                                  {7, "Show", "SlideShow", -1, 4, slideShow},
                                  {8, "Quiet", "SlideShow", -1, 2, noMusic},
                                  {9, "Cast", "Published", -1, 1, "<key>URL</key><string>http://x/cast</string>"},
                                  {10, "Untyped", "", -1, 5}};
    const QByteArray faces = "<key>List of Faces</key><dict><key>1</key><dict/><key>2</key><dict/></dict>";
    const PlistDictionary root = load(libraryXml("8.0", albums, 3, faces));
    AlbumTypeCounts counts;
    counts.album = 1234;
    counts.smartAlbum = 1;
    // The last argument may shorten a line to the drawer's width; keep leaves every line whole.
    const auto keep = [](const QString& line) { return line; };
    const QString totals = "Regular Albums: 1,234\nSmart Albums: 1\nFolders: 0\nBooks: 0\nSlide Shows: 0\n";
    const struct {
        const char* what;
        int major, id;
        QString text;
        std::optional<int> count;
    } cases[] = {
        {"events", 8, -100, "Events: 3\nItems: 77\n" + totals, 3},
        {"faces", 8, -101, "Faces: 2\n", 2},
        {"places", 8, -102, "Places: 0\n", 0},
        {"library", 8, 1, "Items: 1,234,567\n" + totals, 1234567},
        {"untyped album reads as the library", 8, 10, "Items: 5\n" + totals, 5},
        {"album", 8, 2, "Items: 12\n", 12},
        {"folder, subfolders included", 8, 3,
         "Items: 0\nRegular Albums: 1\nSmart Albums: 1\nFolders: 1\nBooks: 0\nSlide Shows: 0\n", 0},
        {"slide show", 8, 7,
         "Items: 4\nSeconds Per Slide: 3\nPlay Music: Yes\nSong: Theme.mp3\nRepeat: No\nTransition: Dissolve\n", 4},
        {"slide show without music", 8, 8,
         "Items: 2\nSeconds Per Slide: 3\nPlay Music: No\nRepeat: Yes\nTransition: Cube\n", 2},
        {"photocast", 6, 9, "Items: 1\nURL: http://x/cast\n", 1},
        {"version 4 library", 4, 1, "Photos: 1,234,567\nRegular Albums: 1,234\nSmart Albums: 1\n", 1234567},
        {"version 4 album", 4, 2, "Photos: 12\n", 12},
        {"version 3", 3, 2, "", std::nullopt},
        {"version 10", 10, 2, "", std::nullopt},
    };
    // Only the major version and the id change between cases: majors 3 and 10 give no text and no
    // selected count, version 4 writes Photos and just two album totals, and the photocast URL
    // line is checked at major 6.
    for (const auto& c : cases) {
        const Statistics s = buildStatistics(root, c.major, {c.id, 1, 5, "A"}, counts, 77, keep);
        EXPECT_EQ(s.text, c.text) << c.what;
        EXPECT_EQ(s.selectedCount, c.count) << c.what;
    }
    // No text when the row's second field is -1, nor, on the next line, when the root is empty.
    EXPECT_EQ(buildStatistics(root, 8, {2, -1, 5, {}}, counts, 0, keep).text, "");
    EXPECT_EQ(buildStatistics({}, 8, {2, 0, 5, {}}, counts, 0, keep).text, "");
    // The song line is the one shortened to the drawer's width.
    const auto shorten = [](const QString& line) { return line.left(6) + "..."; };
    // left(6) of "Song: Theme.mp3" is "Song: ", so the shortened line reads "Song: ..." between
    // two newlines.
    EXPECT_TRUE(buildStatistics(root, 8, {7, 1, 5, {}}, counts, 0, shorten).text.contains("\nSong: ...\n"));
}

// The XML rows all carry id 0, so the row is found by name: the lowercase "photo library" still
// finds the library row, which adds the Albums total from the counts argument, while Trip shows
// only its own Photos line.
TEST_F(InfoText, IPhoto2StatisticsByTheRowName)
{
    const PlistDictionary root = load(libraryXml("2.0", {{0, "Photo Library", "", -1, 300}, {0, "Trip", "", -1, 20}}));
    AlbumTypeCounts counts;
    counts.album = 1;
    const auto keep = [](const QString& line) { return line; };
    EXPECT_EQ(buildStatistics(root, 2, {100, 0, 2, "photo library"}, counts, 0, keep).text, "Photos: 300\nAlbums: 1\n");
    EXPECT_EQ(buildStatistics(root, 2, {101, 1, 2, "Trip"}, counts, 0, keep).text, "Photos: 20\n");
}

TEST_F(InfoText, StatisticsOfALibraryWithoutRollsOrFaces)
{
    const PlistDictionary root = load(libraryXml("9.0", {{1, "Photos", "Master", -1, 4}}));
    const auto keep = [](const QString& line) { return line; };
    // With no rolls in the XML the events line reads 0 while Items still comes from the 4 passed
    // in; section keeps only the first two lines, so the totals after them are not compared.
    EXPECT_EQ(buildStatistics(root, 9, {-100, 0, 3, {}}, {}, 4, keep).text.section('\n', 0, 1), "Events: 0\nItems: 4");
    // Without List of Faces the faces count is 0 rather than no text.
    EXPECT_EQ(buildStatistics(root, 9, {-101, 0, 3, {}}, {}, 4, keep).text, "Faces: 0\n");
}

// Protected is locked plus unlocked and unprotected the rest: 4 total with 1 locked and 2 unlocked
// gives 3 protected and 1 unprotected. With no libraries only the total and empty lines appear,
// the Locked and Unlocked lines appear only when some library is protected, and there is no
// trailing newline.
TEST(InfoOverview, LinesFollowTheCounts)
{
    const struct {
        int total, empty, locked, unlocked;
        const char* text;
    } cases[] = {
        {0, 2, 0, 0, "Total Libraries: 0\nEmpty Folders: 2"},
        {3, 0, 0, 0, "Total Libraries: 3\nProtected Libraries: 0\nUnprotected Libraries: 3\nEmpty Folders: 0"},
        {4, 1, 1, 2,
         "Total Libraries: 4\nProtected Libraries: 3\nUnprotected Libraries: 1\nLocked Libraries: 1\n"
         "Unlocked Libraries: 2\nEmpty Folders: 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(overviewText(c.total, c.empty, c.locked, c.unlocked), c.text);
}

// duTotal reads the size at the start of the output's last line and writes it with a space and a B
// after the unit letter: "1.2G" gives "1.2 GB". A size with no unit letter gets "B" with no space,
// a carriage return ends the line like a newline, and a non-zero exit status, including -1, or
// empty output gives "(Error)".
TEST(DuTotal, TheLastLineWithItsUnitSpaced)
{
    const struct {
        int exit;
        const char* output;
        const char* size;
    } cases[] = {
        {0, "4.0K\t/a\n1.2G\t/b\n1.2G\ttotal\n", "1.2 GB"},
        {0, "345K\ttotal\n", "345 KB"},
        {0, "12M\ttotal\r", "12 MB"},
        {0, "3.1T\ttotal\n", "3.1 TB"},
        {0, "1.0P\ttotal\n", "1.0 PB"},
        {0, "512\ttotal\n", "512B"},
        {0, "", "(Error)"},
        {1, "4.0K\ttotal\n", "(Error)"},
        {-1, "", "(Error)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(duTotal(c.exit, c.output), c.size) << c.output;
}

} // namespace
