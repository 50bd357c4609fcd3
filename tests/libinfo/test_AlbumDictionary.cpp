/*
 * Tests the album-data reader. loadAlbumDataFile turns an XML property list into a
 * PlistDictionary. The typed readers and the album queries are then checked against sampleLibrary
 * and against small libraries built for one test. Most fixtures write their files under the
 * temporary home from TestHome and load them directly. AlbumDataOfAnyName instead goes through
 * AlbumDataLoad's start and waits for its callback. Each test runs a table of cases and streams
 * the case's name into its failure messages.
 */
#include "PlistFixtures.h"
#include "QtPrinters.h"
#include "TestHome.h"
#include "WaitUntil.h"

#include "framework/AtomicFile.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/RuntimeException.h"
#include "libinfo/AlbumDataLoad.h"
#include "libinfo/MainModuleAlbumData.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace MainModule;

namespace {

// The caller supplies ready-made plist key/value XML, so one malformed value makes the whole file
// unparsable, as the "malformed inside" case relies on.
QByteArray album(const QByteArray& entries)
{
    return "<dict>" + entries + "</dict>\n";
}

// A complete library holding only a version and the given "List of Albums" array; list may hold
// elements that are not dicts, which WronglyTypedAlbumsAreNotThere uses.
QByteArray albums(const QByteArray& list)
{
    return plist("<dict><key>Application Version</key><string>8.1.2 (424)</string>"
                 "<key>List of Albums</key><array>"
                 + list + "</array></dict>");
}

// Folder F (1) holds A (2, Regular), G (3, Folder) and SLIDES (9, SlideShow); G holds B (4).
// Album 5 repeats the id 2, album 6 has a text id, album 7 no name.
const QByteArray sampleLibrary = plist(
    "<dict>\n"
    "<key>Application Version</key><string>8.1.2 (424)</string>\n"
    "<key>List of Faces</key><dict><key>1</key><dict/><key>2</key><dict/></dict>\n"
    "<key>List of Albums</key>\n<array>\n"
    + album("<key>AlbumId</key><integer>999000</integer><key>AlbumName</key><string>Photos</string>"
            "<key>Master</key><true/><key>PhotoCount</key><integer>120</integer>")
    + album("<key>AlbumId</key><integer>1</integer><key>AlbumName</key><string>Caf\xC3\xA9 &amp; Bar</string>"
            "<key>Album Type</key><string>Folder</string>")
    + album("<key>AlbumId</key><integer>2</integer><key>AlbumName</key><string>A</string>"
            "<key>Album Type</key><string>Regular</string><key>Parent</key><integer>1</integer>"
            "<key>PhotoCount</key><integer>12</integer><key>PlayMusic</key><true/>"
            "<key>RepeatSlideShow</key><false/><key>SecondsPerSlide</key><real>2.5</real>"
            "<key>SongPath</key><string>/x</string><key>Rating</key><integer>-7</integer>"
            "<key>Big</key><integer>99999999999</integer><key>Text12</key><string>12</string>"
            "<key>When</key><date>2009-01-05T12:00:00Z</date>"
            "<key>KeyList</key><array><string>10</string><string>11</string></array>")
    + album("<key>AlbumId</key><integer>3</integer><key>AlbumName</key><string>G</string>"
            "<key>Album Type</key><string>Folder</string><key>Parent</key><integer>1</integer>")
    + album("<key>AlbumId</key><integer>4</integer><key>AlbumName</key><string>B</string>"
            "<key>Album Type</key><string>regular</string><key>Parent</key><integer>3</integer>")
    + album("<key>AlbumId</key><integer>2</integer><key>AlbumName</key><string>second two</string>")
    + album("<key>AlbumId</key><string>6</string><key>AlbumName</key><string>text id</string>")
    + album("<key>AlbumId</key><integer>8</integer><key>Album Type</key><string>Smart</string>")
    + album("<key>AlbumId</key><integer>9</integer><key>AlbumName</key><string>SLIDES</string>"
            "<key>Album Type</key><string>SlideShow</string><key>Parent</key><integer>1</integer>"
            "<key>PhotoCount</key><real>3.7</real>")
    + "</array>\n</dict>");

// Every load goes through loadAlbumDataFile on a file written under the test's home, with no
// asynchronous loader in between.
class AlbumDictionary : public TestHome {
protected:
    // Each call overwrites Lib/<name>; a distinct name lets several files sit side by side, as the
    // v0.xml to v4.xml loads below need.
    PlistDictionary load(const QByteArray& xml, const QString& name = QStringLiteral("AlbumData.xml"))
    {
        return loadAlbumDataFile(FolderItem(writeFile("Lib/" + name, xml)));
    }
};

// Only a dictionary root yields an object, and it need not hold any albums, as the bundle-version
// case shows. Empty, textual, array- or string-rooted, truncated and malformed files all give nil.
// So do a default FolderItem, a missing path and a folder named like the file.
TEST_F(AlbumDictionary, LoaderAnswersNoObjectForAnythingButADictionaryRoot)
{
    struct Case {
        const char* name;
        QByteArray xml;
        bool loads;
    };
    const Case cases[] = {
        {"empty file", "", false},
        {"plain text", "Photos of 2009\n", false},
        {"array root", plist("<array><dict/></array>"), false},
        {"string root", plist("<string>x</string>"), false},
        {"truncated", sampleLibrary.left(sampleLibrary.size() / 2), false},
        {"malformed inside", albums(album("<key>AlbumId</key><integer>x</integer>")), false},
        {"bundle version.plist", plist("<dict><key>CFBundleShortVersionString</key><string>8.1.2</string></dict>"),
         true},
        {"library", sampleLibrary, true},
    };
    // loads is whether a non-nil dictionary is expected.
    for (const Case& c : cases)
        EXPECT_EQ(!load(c.xml).isNil(), c.loads) << c.name;

    EXPECT_EQ(stringForKey(load(sampleLibrary), "Application Version"), "8.1.2 (424)");
    EXPECT_TRUE(loadAlbumDataFile(FolderItem()).isNil());
    EXPECT_TRUE(loadAlbumDataFile(FolderItem(home() + "/missing.xml")).isNil());
    // makeDir creates a directory named Folder.xml, so the loader must refuse it rather than try
    // to read it.
    EXPECT_TRUE(loadAlbumDataFile(FolderItem(makeDir("Folder.xml"))).isNil());
}

// The file holds UTF-8 bytes for é and the entity &amp;; the loaded name must come back decoded as
// "Café & Bar". The byte comparison afterwards shows loading left the file untouched.
TEST_F(AlbumDictionary, LoadingDecodesTextsWithoutWritingTheFile)
{
    const QString path = writeFile("Lib/AlbumData.xml", sampleLibrary);
    const PlistDictionary root = loadAlbumDataFile(FolderItem(path));
    EXPECT_EQ(valueForAlbumKey(root, 1, "AlbumName"), QStringLiteral("Caf\u00E9 & Bar"));
    EXPECT_EQ(contentsOf(path), sampleLibrary);
}

// Each reader has its own failure value: stringForKey gives "", intForKey gives -1, and the array
// and dictionary readers give nil. Worked values: the real 2.5 reads as 2. The integer 99999999999
// is clamped to 2147483647. The string "12" is not converted, so it reads as -1. The boolean
// PlayMusic gives "" and -1. A stored -1 would look the same as a failure.
TEST_F(AlbumDictionary, TypedReadersGiveTheValueOrTheFailureValue)
{
    const PlistDictionary root = load(sampleLibrary);
    const PlistDictionary a = albumForAlbumID(root, 2);
    ASSERT_FALSE(a.isNil());

    struct Case {
        const char* key;
        QString text;
        int number;
        bool array;
    };
    const Case cases[] = {
        {"AlbumName", "A", -1, false},
        {"PhotoCount", "", 12, false},
        {"Rating", "", -7, false},
        {"SecondsPerSlide", "", 2, false}, // a real is cut toward zero
        {"Big", "", std::numeric_limits<int>::max(), false},
        {"Text12", "12", -1, false},
        {"PlayMusic", "", -1, false},
        {"KeyList", "", -1, true},
        {"Missing", "", -1, false},
        {"albumname", "", -1, false}, // keys compare exactly
    };
    // Each key goes through all four readers; album 2 holds no dictionary value, so
    // CFDictionaryForKey is nil in every case.
    for (const Case& c : cases) {
        EXPECT_EQ(stringForKey(a, c.key), c.text) << c.key;
        EXPECT_EQ(intForKey(a, c.key), c.number) << c.key;
        EXPECT_EQ(!CFArrayForKey(a, c.key).isNil(), c.array) << c.key;
        EXPECT_TRUE(CFDictionaryForKey(a, c.key).isNil()) << c.key;
    }
    EXPECT_EQ(CFArrayForKey(a, "KeyList").count(), 2);
    // List of Faces holds the two keys 1 and 2; List of Albums is an array, so the dictionary
    // reader refuses it.
    EXPECT_EQ(CFDictionaryForKey(root, "List of Faces").count(), 2);
    EXPECT_TRUE(CFDictionaryForKey(root, "List of Albums").isNil());

    // On a nil dictionary these readers return their failure values without throwing, unlike
    // stringForKey below.
    EXPECT_EQ(intForKey({}, "AlbumId"), -1);
    EXPECT_TRUE(CFArrayForKey({}, "KeyList").isNil());
    EXPECT_TRUE(CFDictionaryForKey({}, "List of Faces").isNil());
}

// stringForKey on a nil dictionary throws NilObjectException, whose trail names the call; FAIL is
// reached only if nothing was thrown.
TEST_F(AlbumDictionary, StringForKeyOnNoDictionaryFailsWithItsTrail)
{
    try {
        stringForKey({}, "AlbumName");
        FAIL() << "no exception";
    } catch (NilObjectException& e) {
        EXPECT_TRUE(e.trail.contains("mm.stringForKey")) << e.trail.toStdString();
    }
}

// The queries scan List of Albums in order and return the first match. Id 2 occurs for "A" and
// "second two", and "A" comes first. Id -1 matches the first album whose AlbumId is not an
// integer, the one with the text "6". Names compare ignoring case, including é against É. An empty
// name matches the first album with no AlbumName, which is album 8.
TEST_F(AlbumDictionary, AlbumQueriesTakeTheFirstMatch)
{
    const PlistDictionary root = load(sampleLibrary);
    struct Case {
        const char* what;
        PlistDictionary found;
        QString name; // "AlbumName" of the album found; "-" for none
    };
    const Case cases[] = {
        {"id", albumForAlbumID(root, 4), "B"},
        {"repeated id", albumForAlbumID(root, 2), "A"},
        {"id -1: first without a number id", albumForAlbumID(root, -1), "text id"},
        {"unknown id", albumForAlbumID(root, 777), "-"},
        {"name ignoring letter case", albumByName(root, QStringLiteral("CAFÉ & bar")), QStringLiteral("Café & Bar")},
        {"name", albumByName(root, "slides"), "SLIDES"},
        {"empty name: first without a name", albumByName(root, ""), ""},
        {"unknown name", albumByName(root, "nothing"), "-"},
        {"no root", albumByName({}, "A"), "-"},
        {"no root by id", albumForAlbumID({}, 2), "-"},
    };
    // "-" stands for no album found; a found album with no AlbumName reads as "", as the
    // empty-name case expects.
    for (const Case& c : cases)
        EXPECT_EQ(c.found.isNil() ? QStringLiteral("-") : stringForKey(c.found, "AlbumName"), c.name) << c.what;
    // Confirms that the empty-name match is album 8, the Smart album with no name, rather than
    // some other nameless entry.
    EXPECT_EQ(intForKey(albumByName(root, ""), "AlbumId"), 8);
}

// valueForAlbumKey renders values as text. Integers print in full, so Big keeps all 11 digits
// where intForKey clamps it. Booleans become Yes or No, and reals appear as written ("2.5",
// "3.7"). A missing key, an array, a date or an unknown album id all give "(error)".
TEST_F(AlbumDictionary, ValuesAsText)
{
    const PlistDictionary root = load(sampleLibrary);
    struct Case {
        int id;
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {2, "PhotoCount", "12"},       {2, "Rating", "-7"},    {2, "PlayMusic", "Yes"},  {2, "RepeatSlideShow", "No"},
        {2, "SecondsPerSlide", "2.5"}, {2, "SongPath", "/x"},  {2, "AlbumName", "A"},    {2, "Missing", "(error)"},
        {2, "KeyList", "(error)"},     {2, "When", "(error)"}, {9, "PhotoCount", "3.7"}, {777, "PhotoCount", "(error)"},
        {2, "Big", "99999999999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valueForAlbumKey(root, c.id, c.key), c.text) << c.id << " " << c.key;

    // valueForAlbumName finds the album by name, ignoring case, and then renders the value the
    // same way; album 1's AlbumId gives "1".
    EXPECT_EQ(valueForAlbumName(root, QStringLiteral("café & BAR"), "AlbumId"), "1");
    EXPECT_EQ(valueForAlbumName(root, "a", "PhotoCount"), "12");
    EXPECT_EQ(valueForAlbumName(root, "nothing", "AlbumId"), "(error)");
    // A nil root gives "(error)" from both lookups rather than an exception.
    EXPECT_EQ(valueForAlbumKey({}, 2, "PhotoCount"), "(error)");
    EXPECT_EQ(valueForAlbumName({}, "A", "PhotoCount"), "(error)");
}

// parent is the folder's AlbumId; an empty type counts albums of any type; recurse asks for albums
// inside inner folders too.
struct CountCase {
    const char* what;
    int parent;
    const char* type;
    bool recurse;
    int count;
};

// The ASSERT ends only this helper when the root failed to load, so the caller's remaining checks
// still run.
void expectCounts(const PlistDictionary& root, std::initializer_list<CountCase> cases)
{
    ASSERT_FALSE(root.isNil());
    for (const CountCase& c : cases)
        EXPECT_EQ(albumTypeCountForFolder(root, c.parent, c.type, c.recurse), c.count) << c.what;
}

// In sampleLibrary, folder 1 holds A (Regular), G (Folder) and SLIDES (SlideShow), and G holds B
// ("regular"). Regular at any depth gives A plus B, 2; directly inside gives only A, 1. Any type
// with recurse still gives the 3 direct children, not B. Types compare ignoring case. No album
// names parent 0, so the top level counts 0.
TEST_F(AlbumDictionary, FolderCounts)
{
    expectCounts(load(sampleLibrary), {
                                          {"regular at any depth", 1, "Regular", true, 2},
                                          {"regular directly inside", 1, "Regular", false, 1},
                                          {"folders are counted, not entered", 1, "Folder", true, 1},
                                          {"any type: direct children", 1, "", true, 3},
                                          {"type ignores case", 1, "Slideshow", true, 1},
                                          {"inner folder", 3, "REGULAR", true, 1},
                                          {"top level is never counted", 0, "", true, 0},
                                          {"unknown folder", 999, "Regular", true, 0},
                                      });
    EXPECT_EQ(albumTypeCountForFolder({}, 1, "Regular", true), 0);
}

// Folders 10 and 11 each hold the other and one Regular each; from either side the walk counts
// both and ends. Folder 20 holds itself and one Regular, which counts 1. Folder 40 holds two
// folders with the id 30: both are counted as folders, but the Regular inside 30 counts once.
TEST_F(AlbumDictionary, FolderCountsEndOnLoopsAndCountRepeatedFoldersOnce)
{
    const QByteArray folder = "<key>Album Type</key><string>Folder</string>";
    const QByteArray regular = "<key>Album Type</key><string>Regular</string>";
    expectCounts(load(albums(
                     // 10 and 11 hold each other
                     album("<key>AlbumId</key><integer>10</integer><key>Parent</key><integer>11</integer>" + folder)
                     + album("<key>AlbumId</key><integer>11</integer><key>Parent</key><integer>10</integer>" + folder)
                     + album("<key>Parent</key><integer>10</integer>" + regular)
                     + album("<key>Parent</key><integer>11</integer>" + regular)
                     // 20 holds itself
                     + album("<key>AlbumId</key><integer>20</integer><key>Parent</key><integer>20</integer>" + folder)
                     + album("<key>Parent</key><integer>20</integer>" + regular)
                     // 40 holds two folders with the id 30
                     + album("<key>AlbumId</key><integer>30</integer><key>Parent</key><integer>40</integer>" + folder)
                     + album("<key>AlbumId</key><integer>30</integer><key>Parent</key><integer>40</integer>" + folder)
                     + album("<key>Parent</key><integer>30</integer>" + regular))),
                 {
                     {"two-folder loop", 10, "Regular", true, 2},
                     {"two-folder loop from the other side", 11, "Regular", true, 2},
                     {"folder inside itself", 20, "Regular", true, 1},
                     {"repeated folder id", 40, "Regular", true, 1},
                     {"repeated folder id, folders", 40, "Folder", true, 2},
                 });
}

// The array starts with a string and an integer; these are skipped instead of stopping the scan. A
// Parent written as the string "1" does not place its album in folder 1. Of the three entries with
// the integer Parent 1, only two count for any type, and one for Regular.
TEST_F(AlbumDictionary, WronglyTypedAlbumsAreNotThere)
{
    const PlistDictionary root = load(
        albums("<string>junk</string><integer>5</integer>"
               + album("<key>AlbumId</key><integer>1</integer><key>AlbumName</key><string>F</string>"
                       "<key>Album Type</key><string>Folder</string>")
               + album("<key>Parent</key><string>1</string><key>Album Type</key><string>Regular</string>")
               + album("<key>Parent</key><integer>1</integer><key>Album Type</key><integer>5</integer>")
               + album("<key>Parent</key><integer>1</integer><key>AlbumId</key><string>x</string>"
                       "<key>Album Type</key><string>Folder</string>")
               + album("<key>Parent</key><integer>1</integer><key>AlbumId</key><integer>2</integer>"
                       "<key>Album Type</key><string>Regular</string>")));
    expectCounts(root, {
                           {"regular", 1, "Regular", true, 1},
                           {"any type", 1, "", false, 2},
                       });
    EXPECT_EQ(valueForAlbumKey(root, 1, "AlbumName"), "F");
    // The skipped non-dict entries do not hide folder 1 from the id and name lookups.
    EXPECT_EQ(stringForKey(albumByName(root, "f"), "Album Type"), "Folder");

    // With no album list, or with one that is a dict rather than an array, every query gives its
    // failure value and none throws.
    for (const QByteArray& xml : {plist("<dict/>"), plist("<dict><key>List of Albums</key><dict/></dict>")}) {
        const PlistDictionary other = load(xml);
        ASSERT_FALSE(other.isNil());
        EXPECT_TRUE(albumForAlbumID(other, 1).isNil());
        EXPECT_TRUE(albumByName(other, "F").isNil());
        EXPECT_EQ(valueForAlbumKey(other, 1, "AlbumName"), "(error)");
        EXPECT_EQ(valueForAlbumName(other, "F", "AlbumId"), "(error)");
        EXPECT_EQ(albumTypeCountForFolder(other, 1, "", true), 0);
    }
}

// libraryChild matches the file name ignoring case and returns the name as it is on disk. When
// nothing matches, it returns a non-existent item carrying the asked-for name.
TEST_F(AlbumDictionary, LibraryChildIgnoresLetterCase)
{
    const QString lib = makeDir("Lib");
    writeFile("Lib/albumdata.XML", sampleLibrary);
    const FolderItem found = libraryChild(FolderItem(lib), "AlbumData.xml");
    EXPECT_EQ(found.name(), "albumdata.XML");
    EXPECT_FALSE(loadAlbumDataFile(found).isNil());

    const FolderItem missing = libraryChild(FolderItem(lib), "Library.data");
    EXPECT_FALSE(missing.exists());
    EXPECT_EQ(missing.name(), "Library.data");
}

// ---- Files of any name ----

class AlbumDataOfAnyName : public TestHome {
protected:
    // The folder is removed before TestHome's own teardown runs, so the home is emptied of it
    // first.
    void TearDown() override
    {
        FileCalls::removeFolder(folder()); // which the temporary home's own removal cannot name
        TestHome::TearDown();
    }
    // A library folder whose name is no UTF-8.
    QString folder() const { return home() + u'/' + FileName::decode("Bad\xFFName"); }
    // makeFolders creates the folder and any missing parents. A second call rewrites the same
    // path, which is how the tests change the file.
    QString writeAlbumData(const QByteArray& xml) const
    {
        EXPECT_TRUE(FileCalls::makeFolders(folder()));
        const QString path = folder() + QStringLiteral("/AlbumData.xml");
        EXPECT_TRUE(AtomicFile::write(path, xml));
        return path;
    }
    // A dictionary root holding only the version string and an optional filler string.
    static QByteArray ofVersion(const QByteArray& version, const QByteArray& filler = {})
    {
        return plist("<dict><key>Application Version</key><string>" + version + "</string><key>Filler</key><string>"
                     + filler + "</string></dict>");
    }
    // The version of the dictionary AlbumDataLoad hands over; whether it came at once.
    static std::pair<QString, bool> loaded(const QString& path)
    {
        // The lambda copies the shared_ptr, so the callback keeps the string alive even if it runs
        // after loaded has returned.
        auto version = std::make_shared<QString>();
        // The returned flag tells whether the dictionary was handed over at once, from one kept in
        // memory, rather than read from the file.
        const bool atOnce = AlbumDataLoad::instance().start(FolderItem(path), [version](const PlistDictionary& root,
                                                                                        const QString&) {
            *version = root.isNil() ? QStringLiteral("none") : stringForKey(root, "Application Version");
        });
        // A nil result writes "none", so a failed load also ends the wait; if waitUntil gives up,
        // the version comes back empty.
        waitUntil([&version] { return !version->isEmpty(); });
        return {*version, atOnce};
    }
};

// The first load reads the file, and the second is answered at once because the file is unchanged.
// After the file is rewritten, the next load reads it again and sees the new version. All of this
// happens under a folder name that is not valid UTF-8.
TEST_F(AlbumDataOfAnyName, AKeptDictionaryIsReadAgainOnceItsFileChanged)
{
    const QString path = writeAlbumData(ofVersion("8.1.2 (424)"));
    EXPECT_EQ(loaded(path), std::make_pair(QStringLiteral("8.1.2 (424)"), false));
    EXPECT_EQ(loaded(path), std::make_pair(QStringLiteral("8.1.2 (424)"), true)) << "unchanged file";

    writeAlbumData(ofVersion("9.0 (612)"));
    EXPECT_EQ(loaded(path), std::make_pair(QStringLiteral("9.0 (612)"), false)) << "rewritten by the application";
}

// Loads share memory only once a dictionary is let go: each dictionary keeps its own
// values while others are loaded, let go and loaded again, large files as small ones.
TEST_F(AlbumDictionary, DictionariesHeldTogetherKeepTheirOwnValues)
{
    // Version n's filler repeats the letter 'a' + n, so version 0 uses 'a' and version 3 uses 'd'.
    // A value overwritten by another load's bytes would then show up.
    const auto ofVersion = [](int version, qsizetype filler) {
        return plist("<dict><key>Application Version</key><string>" + QByteArray::number(version)
                     + "</string><key>Filler</key><string>" + QByteArray(filler, char('a' + version))
                     + "</string></dict>");
    };
    // 17 << 20 is 17,825,792 bytes, the size of a large filler.
    const qsizetype large = qsizetype(17) << 20;
    // Indexed by version: 0 and 3 get the large filler, 2 gets half of it, and 1 and 4 get small
    // ones.
    const qsizetype fillers[] = {large, 100, large / 2, large, 10};
    // Checking both the length and the count of its own letter catches a filler that was truncated
    // or overwritten by another load.
    const auto check = [&](const PlistDictionary& root, int version) {
        EXPECT_EQ(stringForKey(root, "Application Version"), QString::number(version));
        const QString filler = stringForKey(root, "Filler");
        EXPECT_EQ(filler.size(), fillers[version]) << version;
        EXPECT_EQ(filler.count(QChar('a' + version)), fillers[version]) << version;
    };
    // Holds every loaded dictionary at once, so each later load happens while the earlier ones are
    // still in use.
    std::vector<PlistDictionary> held;
    for (int version = 0; version < 5; ++version) {
        // Before version 2 loads, the 17 MB version 0 is let go, so its memory may be reused; the
        // check below skips nil entries.
        if (version == 2)
            held[0] = PlistDictionary(); // its memory goes to the loads that follow
        // Each version gets its own file, v0.xml to v4.xml.
        held.push_back(load(ofVersion(version, fillers[version]), QStringLiteral("v%1.xml").arg(version)));
        // After each load, every dictionary still held is checked again, including the oldest
        // ones.
        for (int older = 0; older <= version; ++older) {
            if (!held[size_t(older)].isNil())
                check(held[size_t(older)], older);
        }
    }
}

} // namespace
