// The plain logic behind the library list's handlers: row geometry and texts, keys
// and type-ahead, sort keys, drops and the library folders of entries.
#include "QtPrinters.h"
#include "TestHome.h"
#include "framework/AtomicFile.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/FolderItem.h"
#include "mainwindow/LibraryDrop.h"
#include "mainwindow/LibraryListKeys.h"
#include "mainwindow/LibraryRowGeometry.h"
#include "mainwindow/LibraryRowText.h"
#include "mainwindow/LibrarySortKeys.h"
#include "mainwindow/LibraryTargets.h"
#include "platform/Volumes.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// ---- Row geometry ------------------------------------------------------------------

TEST(LibraryRowGeometry, ThumbnailColumnFollowsTheRowHeight)
{
    // The widest picture is 4:3, 96 pixels wide at 72 high.
    const int widest = LibraryRowGeometry::widestThumb(32, {QSize(400, 300), QSize(100, 200)});
    // The pictures are scaled to a height of 72: 400x300 gives 96 and 100x200 gives 36. So 96 is
    // the widest, and it is above the floor of 32.
    ASSERT_EQ(widest, 96);
    struct Case {
        int rowHeight;
        int thumbSpace;
        QRect place;
    };
    // The expected values follow one rule. The space is the widest width scaled from 72 to the row
    // height, truncated, plus 6. The picture is the row height less 4, placed 2 down and centred
    // across the space. At a row of 50, 96*50/72 truncates to 66, giving a space of 72; the
    // picture is 46 high and 61 wide, and (72-61)/2 puts it at x=5.
    for (const Case& c :
         std::vector<Case>{{72, 102, {6, 2, 90, 68}}, {36, 54, {6, 2, 42, 32}}, {50, 72, {5, 2, 61, 46}}}) {
        const int space = LibraryRowGeometry::thumbSpace(widest, c.rowHeight);
        EXPECT_EQ(space, c.thumbSpace) << c.rowHeight;
        EXPECT_EQ(LibraryRowGeometry::thumbRect(space, c.rowHeight, {400, 300}), c.place) << c.rowHeight;
    }
}

TEST(LibraryRowGeometry, WidestThumbIsNeverLessThanTheProgramIcon)
{
    // The first argument is a floor: with no pictures, only narrow ones, or an empty 0x0 one, 64
    // stands. By contrast, 300x100 scaled to 72 high gives 216.
    EXPECT_EQ(LibraryRowGeometry::widestThumb(64, {}), 64) << "before the list is filled";
    EXPECT_EQ(LibraryRowGeometry::widestThumb(64, {QSize(30, 60)}), 64) << "narrow pictures only";
    EXPECT_EQ(LibraryRowGeometry::widestThumb(64, {QSize(0, 0)}), 64) << "an empty picture";
    EXPECT_EQ(LibraryRowGeometry::widestThumb(64, {QSize(300, 100)}), 216);
}

TEST(LibraryRowGeometry, IconsAndTheRoomLeftForText)
{
    using namespace LibraryRowGeometry;
    // The expected places read the five sizes as those of the padlock, iPhoto mark, applications
    // mark, Aperture mark and dot, in turn. The padlock, 12 wide, ends at 295, and each mark to
    // its left keeps a gap of 2 pixels from the next.
    const IconSizes sizes{{12, 14}, {16, 16}, {15, 16}, {14, 16}, {8, 8}};
    struct Case {
        const char* what;
        RowMarks marks;
        QVector<IconPlace> places;
        int textWidth;
    };
    const Case cases[] = {
        {"no marks", {}, {}, 295},
        {"open padlock, iPhoto and dot",
         {.hasPassword = true, .iPhoto = true, .registerOnQuit = true},
         {{Padlock, {283, 3}}, {IPhotoMark, {265, 3}}, {RegisterOnQuitDot, {255, 4}}},
         295 - 17 - 18},
        {"locked row shows its padlock only, the text still keeps the marks' room",
         {.hasPassword = true, .locked = true, .iPhoto = true, .apps = true, .aperture = true, .registerOnQuit = true},
         {{Padlock, {283, 3}}},
         295 - 17 - 18 - 17 - 16},
        {"application marks without a password",
         {.apps = true, .aperture = true},
         {{AppsMark, {280, 3}}, {ApertureMark, {264, 3}}},
         295 - 17 - 16},
    };
    for (const Case& c : cases) {
        // The row is 300 wide and 21 high. Marks are set from a right edge at 295, which is also
        // the text width when there are no marks.
        const auto places = iconPlaces(300, 21, c.marks, sizes);
        ASSERT_EQ(places.size(), c.places.size()) << c.what;
        for (qsizetype i = 0; i < places.size(); ++i) {
            EXPECT_EQ(places[i].icon, c.places[i].icon) << c.what << " #" << i;
            EXPECT_EQ(places[i].topLeft, c.places[i].topLeft) << c.what << " #" << i;
        }
        // Text width is taken with no thumbnail column. Each mark costs its width plus 2, the
        // padlock its width plus 5, and the dot costs nothing.
        EXPECT_EQ(textWidth(300, 0, c.marks, sizes), c.textWidth) << c.what;
    }
    // 300 less the 106 offset, less the 5 margin, leaves 189.
    EXPECT_EQ(textWidth(300, 106, {}, sizes), 189) << "after a thumbnail column";
    // The text starts 4 pixels past the thumbnail space, or 4 pixels from the edge when there is
    // none.
    EXPECT_EQ(textOffset(true, 102), 106);
    EXPECT_EQ(textOffset(false, 102), 4) << "names keep off the list's edge without thumbnails";
}

// ---- Row texts -----------------------------------------------------------------------

TEST(LibraryRowText, LibraryExtensionIsDropped)
{
    struct Case {
        const char* text;
        const char* shown;
    };
    // Only a trailing .photolibrary is cut, in any case, including after a directory part. One
    // followed by more text stays, and so does the bare word without its dot.
    for (const Case& c : std::vector<Case>{{"Trips.photolibrary", "Trips"},
                                           {"Trips.PhotoLibrary", "Trips"},
                                           {"/Volumes/Data/Trips.PHOTOLIBRARY", "/Volumes/Data/Trips"},
                                           {"photolibrary", "photolibrary"},
                                           {"Trips.photolibrary 2", "Trips.photolibrary 2"},
                                           {"Trips", "Trips"}})
        EXPECT_EQ(LibraryRowText::withoutLibraryExtension(c.text), c.shown) << c.text;
}

TEST(LibraryRowText, PathLineByModeAndState)
{
    const LibraryRowText::FolderNames folder{"Trips.photolibrary", "Trips", "Data", "/mnt/data/Trips.photolibrary"};
    struct Case {
        int mode;
        bool locked;
        bool existing;
        const char* text;
        bool dimmed;
    };
    // Mode 1 shows the folder name, mode 2 the volume and the name without its extension, mode 3
    // the full path, and mode 4 nothing. A locked row shows the locked text even when its folder
    // is missing. Only a missing unlocked folder shows the not-found text, and both are dimmed.
    for (const Case& c : std::vector<Case>{{1, false, true, "Trips.photolibrary", false},
                                           {2, false, true, "Data: Trips", false},
                                           {3, false, true, "/mnt/data/Trips.photolibrary", false},
                                           {4, false, true, "", false},
                                           {1, true, true, "(Library Locked)", true},
                                           {3, true, false, "(Library Locked)", true},
                                           {2, false, false, "Library Not Found.", true}}) {
        const auto line = LibraryRowText::pathLine(c.mode, c.locked, c.existing, folder);
        EXPECT_EQ(line.text, c.text) << c.mode << c.locked << c.existing;
        EXPECT_EQ(line.dimmed, c.dimmed) << c.mode << c.locked << c.existing;
    }
}

// ---- Keys and type-ahead ---------------------------------------------------------------

TEST(LibraryListKeys, WhatEachKeyDoes)
{
    using namespace LibraryListKeys;
    const Context selected{.rowSelected = true};
    const Context none{};
    const Context command{.rowSelected = true, .commandHeld = true};
    const Context drawer{.rowSelected = true, .infoListUsable = true};
    const Context control{.rowSelected = true, .controlHeld = true};
    struct Case {
        const char* what;
        QString key;
        Context context;
        Action action;
    };
    // Keys come as their text, using the control codes of the old Mac keys: 8 backspace, 127
    // forward delete, 13 return, 3 enter, 9 tab, 27 escape, 1 home, 12 page down, and 28 to 31 the
    // left, right, up and down arrows.
    const Case cases[] = {
        {"backspace", QString(QChar(8)), none, DeleteRow},
        {"forward delete", QString(QChar(127)), selected, DeleteRow},
        {"return on a row", QString(QChar(13)), selected, ReturnKey},
        {"return without a row", QString(QChar(13)), none, TypeAhead},
        {"enter on a row", QString(QChar(3)), selected, EnterKey},
        {"enter without a row", QString(QChar(3)), none, TypeAhead},
        {"command-up", QString(QChar(30)), command, SelectFirst},
        {"command-down", QString(QChar(31)), command, SelectLast},
        {"plain up", QString(QChar(30)), selected, TypeAhead},
        {"plain down", QString(QChar(31)), selected, TypeAhead},
        {"tab to the drawer", QString(QChar(9)), drawer, FocusInfoList},
        {"tab without a usable drawer", QString(QChar(9)), selected, PassOn},
        {"left arrow", QString(QChar(28)), none, PathModeLeft},
        {"right arrow", QString(QChar(29)), command, PathModeRight},
        {"a letter", "p", selected, TypeAhead},
        {"a digit", "7", selected, TypeAhead},
        {"punctuation", "'", selected, TypeAhead},
        {"a space", " ", none, TypeAhead},
        {"a key without text (F5)", "", selected, PassOn},
        {"a control code (Ctrl+T)", QString(QChar(20)), selected, PassOn},
        {"escape", QString(QChar(27)), selected, PassOn},
        {"home", QString(QChar(1)), selected, PassOn},
        {"page down", QString(QChar(12)), none, PassOn},
        {"a letter with Command", "q", command, PassOn},
        {"a space with Command", " ", command, PassOn},
        {"a letter with Control", "n", control, PassOn},
        {"return on a row with Control", QString(QChar(13)), control, ReturnKey},
    };
    // Read across the cases: delete works with or without a selection, while return and enter act
    // only on a selected row and otherwise fall to type-ahead. Up and down jump only with Command,
    // and tab needs a usable drawer. Command or Control sends typed text on as PassOn, yet Control
    // leaves return alone.
    for (const Case& c : cases)
        EXPECT_EQ(actionFor(c.key, c.context), c.action) << c.what;
}

TEST(LibraryListKeys, PathModeWrapsAround)
{
    struct Case {
        int mode;
        int step;
        int next;
    };
    // Path modes run from 0 to 3 and wrap at both ends.
    for (const Case& c : std::vector<Case>{{0, -1, 3}, {3, 1, 0}, {1, 1, 2}, {2, -1, 1}})
        EXPECT_EQ(LibraryListKeys::steppedPathMode(c.mode, c.step), c.next) << c.mode << " " << c.step;
}

TEST(LibraryListKeys, TypeAheadFindsTheFirstNameFromTheTop)
{
    const QStringList names{"Alpha", "photos", "Philately", "Zeta"};
    struct Case {
        QString typed;
        int row;
    };
    // A case-insensitive prefix match from the top: p and PH stop at photos before Philately, and
    // phi passes it. No match gives -1, and the empty text matches row 0.
    for (const Case& c : std::vector<Case>{{"p", 1},
                                           {"PH", 1},
                                           {"phi", 2},
                                           {"z", 3},
                                           {"x", -1},
                                           {"p" + QString(QChar(31)), -1}, // an arrow typed in between
                                           {"", 0}})
        EXPECT_EQ(LibraryListKeys::firstMatch(names, c.typed), c.row) << qPrintable(c.typed);
}

// ---- Sort keys --------------------------------------------------------------------------

namespace {
LibraryFolderFacts facts(const char* name, const char* volume, QDate modified = {})
{
    // The modified date stays invalid unless one is given.
    return {name, volume, modified};
}
} // namespace

TEST(LibrarySortKeys, KeysForEachKind)
{
    using LibrarySortKeys::nameKey;
    const auto folder = std::optional(facts("Trips.photolibrary", "Data", QDate(2009, 3, 7)));
    struct Case {
        const char* what;
        LibrarySortKey key;
        bool missing;
        const char* text;
    };
    // Kind 0 sorts by the entry name, kind 1 by the folder name, and kinds 2 and 3 by the volume
    // name joined straight to the entry or folder name; -1 gives an empty key. When the folder is
    // needed but missing, the key falls back to the entry name and is marked missing. For dateKey,
    // kind 0 writes year, month and day, kind 1 writes month, four-digit year and day, and a
    // missing folder keeps the cell text.
    const Case cases[] = {
        {"entry name", nameKey(0, "Trips", folder), false, "Trips"},
        {"entry name, folder missing", nameKey(0, "Trips", std::nullopt), false, "Trips"},
        {"folder name", nameKey(1, "Trips", folder), false, "Trips.photolibrary"},
        {"volume and entry", nameKey(2, "Trips", folder), false, "DataTrips"},
        {"volume and folder", nameKey(3, "Trips", folder), false, "DataTrips.photolibrary"},
        {"folder needed but missing", nameKey(3, "Trips", std::nullopt), true, "Trips"},
        {"no sort", nameKey(-1, "Trips", folder), false, ""},
        {"year month day", LibrarySortKeys::dateKey(0, "3/7/09", folder), false, "20090307"},
        {"month year day", LibrarySortKeys::dateKey(1, "3/7/09", folder), false, "03200907"},
        {"date of a missing folder", LibrarySortKeys::dateKey(0, "n/a", std::nullopt), true, "n/a"},
        {"date, no sort", LibrarySortKeys::dateKey(-1, "3/7/09", folder), false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.key.missing, c.missing) << c.what;
        EXPECT_EQ(c.key.text, c.text) << c.what;
    }
}

TEST(LibrarySortKeys, OrderOfRows)
{
    using LibrarySortKeys::compare;
    const auto key = [](bool missing, const char* text) { return LibrarySortKey{missing, text}; };
    struct Case {
        const char* what;
        LibrarySortKey a, b;
        int direction;
        int result;
    };
    // Texts compare without regard to case, and the result is multiplied by the direction. A
    // missing key stays after a found one: under direction -1 its sign is flipped too, so once the
    // list box reverses it the missing row is still last. Two missing keys compare by their texts.
    const Case cases[] = {
        {"names ignore case", key(false, "alpha"), key(false, "Alpha"), 1, 0},
        {"Beta after alpha", key(false, "Beta"), key(false, "alpha"), 1, 1},
        {"volume joined without a separator", key(false, "Data2Alpha"), key(false, "DataZeta"), 1, -1},
        {"month grouping", key(false, "03200815"), key(false, "03200901"), 1, -1},
        {"month before year", key(false, "03200901"), key(false, "04200730"), 1, -1},
        {"same day", key(false, "20090301"), key(false, "20090301"), 1, 0},
        {"missing after found", key(true, "Aardvark"), key(false, "Zeta"), 1, 1},
        // The list box reverses a descending column's results: still after.
        {"missing after found, descending", key(true, "Aardvark"), key(false, "Zeta"), -1, -1},
        {"found before missing, descending", key(false, "Zeta"), key(true, "Aardvark"), -1, 1},
        {"missing among themselves by cell text", key(true, "n/a"), key(true, "n/a"), 1, 0},
        {"no sort", key(false, ""), key(false, ""), 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compare(c.a, c.b, c.direction), c.result) << c.what;
}

// Keys order exactly as a case-insensitive QString::compare orders their texts: over
// texts whose folding is special (one unit to another of a different length in UTF-8,
// title case, surrogate pairs, lone surrogates), and over every code point of the first
// two planes after a common start, which the compare's order puts side by side.
TEST(LibrarySortKeys, OrderAsTheCaseInsensitiveCompare)
{
    using namespace Qt::Literals::StringLiterals;
    // compare answers -1, 0 or 1, while QString::compare may return any negative or positive int.
    const auto sign = [](int order) { return order < 0 ? -1 : order > 0 ? 1 : 0; };
    const auto expectSameOrder = [&](const QString& a, const QString& b) {
        EXPECT_EQ(LibrarySortKeys::compare({false, a}, {false, b}, 1), sign(QString::compare(a, b, Qt::CaseInsensitive)))
            << qPrintable(a) << " against " << qPrintable(b);
    };
    const QStringList texts{
        "",
        "a",
        "A",
        "ab",
        "aB",
        "b",
        "Library 10",
        "library 9",
        "straße",
        "STRASSE",
        u"\u017F"_s,
        "s",
        u"\u03A3"_s,
        u"\u03C3"_s,
        u"\u03C2"_s,
        u"\u0130"_s,
        "i",
        u"\u0131"_s,
        u"\u212A"_s,
        "k",
        u"\u01C4"_s,
        u"\u01C5"_s,
        u"\u01C6"_s,
        u"\uFB00"_s,
        u"\uFF21"_s,
        u"\uFF41"_s,
        u"\uFFFD"_s,
        u"\U00010400"_s,
        u"\U00010428"_s,
        u"\U00010400x"_s,
        QString(QChar(0xD801)),
        QString(QChar(0xDC00)),
        QString(QChar(0xD801)) + u"x"_s,
        QString(QChar(0xDC00)) + QChar(0xD801),
    };
    // Every ordered pair is checked, each text against itself included, so both a result and its
    // reverse are covered.
    for (const QString& a : texts)
        for (const QString& b : texts)
            expectSameOrder(a, b);

    QStringList points;
    // 0x20000 texts, each an x followed by one code point of the first two planes.
    for (char32_t point = 0; point < 0x20000; ++point)
        points << u"x"_s + QStringView(QChar::fromUcs4(point)).toString();
    // The stable sort places texts that fold together next to each other, so checking neighbours
    // covers each pair the compare puts side by side.
    std::stable_sort(points.begin(), points.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    // The assertion runs only on a mismatch, so the loop adds no passing checks for its 131071
    // pairs; expectSameOrder then reports the pair that differs.
    for (qsizetype i = 1; i < points.size(); ++i)
        if (LibrarySortKeys::compare({false, points[i - 1]}, {false, points[i]}, 1)
            != sign(QString::compare(points[i - 1], points[i], Qt::CaseInsensitive)))
            expectSameOrder(points[i - 1], points[i]);
}

// ---- Drops ---------------------------------------------------------------------------------

class LibraryDropTest : public TestHome {
protected:
    // Routes every drop action to the fixture's counters and lists. It returns what take returns,
    // which the tests read as the entry name to select, empty for none.
    QString take(const QList<FolderItem>& items, bool rowSelected = true)
    {
        LibraryDrop::Actions actions;
        actions.beep = [this] { ++beeps; };
        actions.addFolder = [this](const FolderItem& f) { added << f.name(); };
        actions.setThumbnail = [this](const FolderItem& f) { thumbnails << f.name(); };
        actions.rowSelected = [rowSelected] { return rowSelected; };
        // A name counts as an entry only if the test listed it, so a folder handed to addFolder
        // but not listed here counts as not added.
        actions.hasEntry = [this](const QString& name) { return entries.contains(name); };
        return LibraryDrop::take(items, actions);
    }
    FolderItem folder(const QString& name) const { return FolderItem(makeDir(name)); }
    // Both helpers make their item under the test home; a file holds the single byte x.
    FolderItem file(const QString& name) const { return FolderItem(writeFile(name, "x")); }

    int beeps = 0;
    QStringList added, thumbnails, entries;
};

TEST_F(LibraryDropTest, FoldersBecomeEntriesAndTheLastOneIsSelected)
{
    entries = {"Trips", "Family", "Work"};
    // Each folder is passed to addFolder in drop order, and the last one whose entry exists is
    // returned.
    EXPECT_EQ(take({folder("Trips"), folder("Family"), folder("Work")}), "Work");
    EXPECT_EQ(added, (QStringList{"Trips", "Family", "Work"}));
    EXPECT_EQ(beeps, 0);

    added.clear();
    entries = {"Trips"};
    // Refused has no entry, so Trips, the last folder with one, is returned.
    EXPECT_EQ(take({folder("Trips"), folder("Refused")}), "Trips") << "a folder that was not added";
}

TEST_F(LibraryDropTest, RefusedItemsBeepAndTheDropGoesOn)
{
    entries = {"Trips"};
    // The five refusals are the root folder, a folder and a file named .app in either case, a path
    // that does not exist, and a nil item, with one beep each. The folder after them is still
    // taken.
    const QList<FolderItem> items{FolderItem("/"), folder("Tool.APP"), file("Editor.app"), FolderItem(home() + "/gone"),
                                  FolderItem(),    folder("Trips")};
    EXPECT_EQ(take(items), "Trips");
    EXPECT_EQ(beeps, 5);
    EXPECT_EQ(added, QStringList{"Trips"});
}

TEST_F(LibraryDropTest, PicturesGoToTheSelectedRowOnly)
{
    // Pictures go to setThumbnail in turn and leave nothing to select.
    EXPECT_EQ(take({file("a.jpg"), file("b.png")}), "");
    EXPECT_EQ(thumbnails, (QStringList{"a.jpg", "b.png"})) << "the last one wins";
    EXPECT_EQ(beeps, 0);

    thumbnails.clear();
    // Without a selected row, the picture is refused with a beep.
    EXPECT_EQ(take({file("a.jpg")}, false), "");
    EXPECT_TRUE(thumbnails.isEmpty()) << "no row to take it";
    EXPECT_EQ(beeps, 1);
}

// ---- Library folders of entries --------------------------------------------------------------

class LibraryTargetsTest : public TestHome {
protected:
    void TearDown() override
    {
        // Drops the faked volume table so it does not reach later tests.
        Volumes::setFakeTable(std::nullopt);
        TestHome::TearDown();
    }
    // Entries here are symbolic links or plain files holding their target's path.
    LibraryTargets targets{[this](const FolderItem& entry, FileStamp*) {
        // Each call is counted, so resolutions shows when find read an entry again instead of
        // reusing its answer. A link gives its target, a file gives its first 4096 bytes decoded
        // as a path, and an empty or unreadable file gives a nil item.
        ++resolutions;
        if (FileCalls::kindOf(entry.posixPath()) == FileCalls::Kind::Link)
            return FolderItem(FileCalls::linkTarget(entry.posixPath()));
        const auto path = entry.readAll(4096);
        return path && !path->isEmpty() ? FolderItem(FileName::decode(*path)) : FolderItem();
    }};
    int resolutions = 0;
};

TEST_F(LibraryTargetsTest, AnEntryIsReadAgainOnlyWhenItChanged)
{
    // A faked volume table with one volume named Data at the test home, for the volume-name query
    // below.
    Volumes::setFakeTable(QList<Volume>{{"Data", "", home(), "", ""}});
    const QString trips = makeDir("Trips"), family = makeDir("Family Photos");
    const FolderItem entry(writeFile("SVList/Trips", trips.toUtf8()));

    LibraryTarget found = targets.find(entry);
    EXPECT_TRUE(found.existing);
    EXPECT_EQ(found.folder.posixPath(), trips);
    // A second query, this time for the volume name, is answered from the entry already read.
    EXPECT_EQ(targets.find(entry, LibraryTargets::Volume::Named).volumeName, "Data");
    EXPECT_EQ(resolutions, 1) << "unchanged entry";

    // The entry's content changes, so the next find reads it again.
    writeFile("SVList/Trips", family.toUtf8());
    EXPECT_EQ(targets.find(entry).folder.posixPath(), family) << "entry pointed elsewhere";
    EXPECT_EQ(resolutions, 2);
}

TEST_F(LibraryTargetsTest, ALinkIsReadAgainWhenItPointsElsewhere)
{
    const QString trips = makeDir("Trips"), family = makeDir("Family");
    const QString path = makeDir("SVList") + "/Trips";
    ASSERT_TRUE(QFile::link(trips, path));
    // The first find reads the link; the second is answered without reading it.
    targets.find(FolderItem(path));
    EXPECT_EQ(targets.find(FolderItem(path)).folder.posixPath(), trips);
    EXPECT_EQ(resolutions, 1);
    QFile::remove(path);
    // Same path, new target: the link is read again.
    ASSERT_TRUE(QFile::link(family, path));
    EXPECT_EQ(targets.find(FolderItem(path)).folder.posixPath(), family);
}

TEST_F(LibraryTargetsTest, AnEntryOfAnyNameIsReadAgainWhenItChanged)
{
    // The library deleted from the list and a folder of the same name added from elsewhere.
    const QString name = FileName::decode("Bad\xFFName");
    const QString here = makeDir("Here") + u'/' + name, away = makeDir("Away") + u'/' + name;
    ASSERT_TRUE(FileCalls::makeFolder(here, 0755) && FileCalls::makeFolder(away, 0755));
    const QString entry = makeDir("SVList") + u'/' + name;
    ASSERT_TRUE(AtomicFile::write(entry, FileName::encode(here)));
    EXPECT_EQ(targets.find(FolderItem(entry)).folder.posixPath(), here);
    EXPECT_EQ(targets.find(FolderItem(entry)).folder.posixPath(), here);
    EXPECT_EQ(resolutions, 1) << "unchanged entry";

    // The entry is removed and written anew at the same path, pointing elsewhere. Its name and
    // path are unchanged, yet find must read it again.
    ASSERT_TRUE(FileCalls::unlink(entry));
    ASSERT_TRUE(AtomicFile::write(entry, FileName::encode(away)));
    EXPECT_EQ(targets.find(FolderItem(entry)).folder.posixPath(), away);
    EXPECT_EQ(resolutions, 2);
    // What the temporary home's own removal cannot name.
    FileCalls::unlink(entry);
    FileCalls::removeFolder(here);
    FileCalls::removeFolder(away);
}

TEST_F(LibraryTargetsTest, AVanishedLibraryShowsAtOnce)
{
    const QString trips = makeDir("Trips");
    const FolderItem entry(writeFile("SVList/Trips", trips.toUtf8()));
    ASSERT_TRUE(targets.find(entry).existing);

    // The library folder goes while the entry stays as it was, and the next find already reports
    // it missing.
    ASSERT_TRUE(QDir(trips).removeRecursively());
    EXPECT_FALSE(targets.find(entry).existing) << "gone since it was found";
    EXPECT_FALSE(targets.find(entry).existing);

    // Made again at the same path, the folder is found on the next call.
    makeDir("Trips");
    EXPECT_TRUE(targets.find(entry).existing) << "back again";

    // An empty entry, an entry that does not exist, and a nil item each give a nil folder.
    EXPECT_TRUE(targets.find(FolderItem(writeFile("SVList/Broken", ""))).folder.isNil());
    EXPECT_TRUE(targets.find(FolderItem(home() + "/SVList/No Such Entry")).folder.isNil());
    EXPECT_TRUE(targets.find(FolderItem()).folder.isNil());
}
