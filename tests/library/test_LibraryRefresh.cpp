// Building the library rows from the list folder.
#include "LibraryFixture.h"
#include "NoFreeDescriptor.h"
#include "RecordedWarnings.h"
#include "StubBundles.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/QuitRegistration.h"
#include "formats/AppleDouble.h"
#include "formats/BigEndian.h"
#include "formats/ResourceMap.h"
#include "framework/Clock.h"
#include "framework/FileName.h"
#include "framework/Picture.h"
#include "framework/RegularFile.h"
#include "framework/ResourceFork.h"
#include "framework/Sidecar.h"
#include "library/LibraryEntries.h"
#include "library/LibraryRows.h"
#include "library/ThumbnailBytes.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/MetalButton.h"
#include "platform/AliasRecord.h"
#include "platform/PropertyList.h"
#include "platform/Volumes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimeZone>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using LibraryRefresh = LibraryFixture;

namespace {
// A picture of that size in the format's bytes.
QByteArray pictureBytes(QSize size, const char* format = "jpeg")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QString today()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

// The list's rows read in full, and the sidecars then kept in `kept`, an hour after the
// files were written, when their stamps are settled (the clock stays there).
struct KeptAfterAFullRead {
    QList<QStringList> fullRead;
    QByteArray keptBytes;
};

KeptAfterAFullRead keepAfterAFullRead(const QString& listFolder, const QString& kept)
{
    Clock::setFakeRealtimeNs(Clock::realtimeNs() + qint64(3600) * 1000000000);
    const QList<QStringList> fullRead = LibraryRows::build(listFolder, {}).rows;
    LibraryRows::keepSidecars(kept);
    QFile file(kept);
    return {fullRead, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()};
}
} // namespace

TEST_F(LibraryRefresh, RowsAndPictureCodes)
{
    entry(library("Empty", {}));
    entry(library("Two", {".DS_Store", "a"}));
    entry(library("Imported", {"a", "b", "Auto Import/"}));
    entry(library("Full", {"a", "b", "c"}));
    entry(library("Pictured", {"a", "b", "c"}));
    writeJpeg(listFolder() + "/TB_Pictured.jpg", {570, 285});
    entry(library("Gone"));
    QDir(home() + "/Libraries/Gone").removeRecursively();
    writeFile("Library/Preferences/Shelvana/SVList/notes.txt", "not an entry");
    writeFile("Library/Preferences/Shelvana/SVList/Full.plist", "<plist/>");
    window->thumbNailMode = true; // pictures are decoded for the rows that show them
    refresh();

    const struct {
        const char* name;
        const char* date; // "" for today
        const char* code;
    } cases[] = {
        {"Empty", "", "1"},    {"Two", "", "1"}, // a hidden file counts, the sidecar of none
        {"Imported", "", "2"}, {"Full", "", "0"}, {"Pictured", "", "3"}, {"Gone", "n/a", ""},
    };
    EXPECT_EQ(window->LibraryList()->ListCount(), int(std::size(cases)));
    for (const auto& c : cases) {
        const int row = rowNamed(c.name);
        ASSERT_GE(row, 0) << c.name;
        ListBox3* list = window->LibraryList();
        EXPECT_EQ(list->Cell(row, 1), *c.date ? QString(c.date) : today()) << c.name;
        EXPECT_EQ(list->Cell(row, 2), c.code) << c.name;
        EXPECT_EQ(list->Cell(row, 6), "0;0") << c.name;
        EXPECT_EQ(list->Cell(row, 4), "") << c.name; // no password, no flag
    }
    ASSERT_EQ(window->thumbNails.size(), 5u);
    EXPECT_TRUE(window->thumbNails[0] && window->thumbNails[1] && window->thumbNails[2]);
    ASSERT_TRUE(window->thumbNails[3]);
    EXPECT_EQ(window->thumbNails[3]->height(), 72); // decoded for the tallest row
    EXPECT_FALSE(window->thumbNails[4]);
}

// With pictures hidden a row's library folder is not looked at for its built-in
// picture: the code is looked for when a reader asks for it or when pictures are
// turned on, and then from the folder as it is at that time.
TEST_F(LibraryRefresh, BuiltInPicturesAreLookedForOnlyWhenAsked)
{
    const QString notLooked = QString::number(LibraryRows::PictureNotLookedFor);
    const struct {
        const char* name;
        QStringList items;
        QStringList addedAfterTheRefresh;
        const char* code; // once looked for
    } cases[] = {
        {"Empty", {}, {}, "1"},
        {"Grown", {"a"}, {"b", "c"}, "0"},
        {"Imported", {"a"}, {"b", "Auto Import"}, "2"},
        {"Emptied", {"a", "b", "c"}, {}, "1"},
    };
    for (const auto& c : cases)
        entry(library(c.name, c.items));
    entry(library("Pictured", {"a", "b", "c"}));
    writeJpeg(listFolder() + "/TB_Pictured.jpg", {570, 285});
    entry(library("Gone"));
    QDir(home() + "/Libraries/Gone").removeRecursively();

    for (const bool turnedOn : {false, true}) {
        SCOPED_TRACE(turnedOn ? "pictures turned on" : "a reader asks");
        window->thumbNailMode = false;
        window->ThumbsMB()->value = false;
        refresh();
        ListBox3* list = window->LibraryList();
        for (const auto& c : cases) {
            EXPECT_EQ(list->Cell(rowNamed(c.name), 2), notLooked) << c.name;
            for (const QString& item : c.addedAfterTheRefresh)
                writeFile("Libraries/" + QString(c.name) + "/" + item, {});
        }
        QFile::remove(home() + "/Libraries/Emptied/c");
        EXPECT_EQ(list->Cell(rowNamed("Pictured"), 2), "3") << "a thumbnail file is met all the same";
        EXPECT_EQ(list->Cell(rowNamed("Gone"), 2), "") << "no library, no picture";
        if (turnedOn) {
            window->ThumbsMB()->value = true;
            window->ThumbsMB_Action();
        }
        for (const auto& c : cases) {
            const int row = rowNamed(c.name);
            EXPECT_EQ(turnedOn ? list->Cell(row, 2) : window->pictureCode(row), c.code) << c.name;
            EXPECT_EQ(list->Cell(row, 2), c.code) << c.name << ": kept once looked for";
        }
        EXPECT_EQ(window->pictureCode(rowNamed("Gone")), "");
        for (const auto& c : cases) {
            QDir(home() + "/Libraries/" + c.name).removeRecursively();
            library(c.name, c.items);
        }
    }
}

TEST_F(LibraryRefresh, AFailingThumbnailUsesUpItsCode)
{
    const struct {
        const char* what;
        QByteArray bytes;
    } bad[] = {
        {"no JPEG data", "not a picture"},
        {"empty file", {}},
        {"a PNG under a JPEG name", pictureBytes({10, 10}, "png")},
        {"a JPEG cut before its first scan", pictureBytes({285, 285}).left(200)},
        {"a JPEG too wide to be a thumbnail", pictureBytes({20000, 8})},
    };
    entry(library("A Bad", {"a", "b", "c"}));
    entry(library("B Good", {"a", "b", "c"}));
    writeJpeg(listFolder() + "/TB_B Good.jpg", {285, 285});
    window->thumbNailMode = true;
    for (const auto& c : bad) {
        writeFile("Library/Preferences/Shelvana/SVList/TB_A Bad.jpg", c.bytes);
        refresh();
        EXPECT_EQ(cells(2), QStringList({"0", "4"})) << c.what;
        EXPECT_FALSE(window->thumbNails[3]) << c.what;
        EXPECT_TRUE(window->thumbNails[4]) << c.what;
    }
}

// Whatever stands at a thumbnail's name, the row shows the program's picture when it is
// no JPEG file a thumbnail can be; nothing waits on a FIFO.
TEST_F(LibraryRefresh, AThumbnailThatIsNoFileUsesUpItsCode)
{
    const QString bad = listFolder() + "/TB_A Bad.jpg";
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(bad).constData(), 0600), 0); }},
        {"a folder", [&] { QDir().mkpath(bad); }},
        {"larger than a thumbnail file can be",
         [&] {
             QFile file(bad);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(pictureBytes({285, 285}));
             ASSERT_TRUE(file.resize(ThumbnailBytes::largestFile + 1));
         }},
    };
    entry(library("A Bad", {"a", "b", "c"}));
    entry(library("B Good", {"a", "b", "c"}));
    writeJpeg(listFolder() + "/TB_B Good.jpg", {285, 285});
    window->thumbNailMode = true;
    for (const auto& c : cases) {
        QFile::remove(bad);
        QDir(bad).removeRecursively();
        c.make();
        refresh();
        EXPECT_EQ(cells(2), QStringList({"0", "4"})) << c.what;
        EXPECT_FALSE(window->thumbNails[3]) << c.what;
        EXPECT_TRUE(window->thumbNails[4]) << c.what;
    }
}

TEST_F(LibraryRefresh, DamagedEntriesShowAsMissing)
{
    const struct {
        const char* what;
        QByteArray sidecar;
    } cases[] = {
        {"sidecar of garbage", QByteArray(200, 'x')},
        {"truncated sidecar", QByteArray("\x00\x05\x16\x07\x00\x02", 6)},
    };
    for (const auto& c : cases) {
        QDir(listFolder()).removeRecursively();
        QDir().mkpath(listFolder());
        writeFile("Library/Preferences/Shelvana/SVList/Broken", {});
        writeFile("Library/Preferences/Shelvana/SVList/._Broken", c.sidecar);
        refresh();
        EXPECT_EQ(cells(0), QStringList{"Broken"}) << c.what;
        EXPECT_EQ(cells(1), QStringList{"n/a"}) << c.what;
        EXPECT_TRUE(LibraryEntries::remove(listFolder(), "Broken")) << c.what << ": it can be removed";
    }
    // An alias whose record does not read.
    const QString made = entry(library("Lib"), "Lib");
    App()->ListFolder.child("Lib").createResourceFork()->addResource("garbage", "alis", 0);
    refresh();
    EXPECT_EQ(window->LibraryList()->Cell(rowNamed("Lib"), 1), "n/a");
}

// An entry's alias record leads to its library only when the whole record reads as
// one of this version, whatever name the library has; anything else shows the
// library as missing.
TEST_F(LibraryRefresh, AnAliasRecordReadsWholeOrNotAtAll)
{
    const QString plain = library("Lib", {"a"});
    const QString odd = home() + "/Libraries/" + FileName::decode("Lib \xff\xfe");
    ASSERT_EQ(::mkdir(FileName::encode(odd).constData(), 0700), 0);
    const QByteArray record = AliasRecord::forTarget(plain)->encode();
    const auto withVersion = [&](qint64 version) {
        QVariantMap dict = PropertyList::parse(record).toMap();
        dict["version"] = version;
        return PropertyList::serialize(dict, PropertyList::Format::Binary);
    };
    const auto withBeside = [&](const QByteArray& data) {
        QVariantMap dict = PropertyList::parse(record).toMap();
        dict["beside"] = data;
        return PropertyList::serialize(dict, PropertyList::Format::Binary);
    };
    QByteArray setBeside = withBeside("\x01\x02\x03");
    const qsizetype data = setBeside.indexOf("\x43\x01\x02\x03");
    ASSERT_GT(data, 0);
    setBeside[data] = char(0xC3); // a set, which no property list of ours holds
    const struct {
        const char* what;
        QByteArray record;
        bool found;
    } cases[] = {
        {"as written", record, true},
        {"a name that is not UTF-8", AliasRecord::forTarget(odd)->encode(), true},
        {"a key of another program beside", withBeside("\x01\x02\x03"), true},
        {"truncated", record.chopped(1), false},
        {"cut to its head", record.left(40), false},
        {"of another version", withVersion(2), false},
        {"a set beside", setBeside, false},
    };
    entry(plain, "Entry");
    for (const auto& c : cases) {
        App()->ListFolder.child("Entry").createResourceFork()->addResource(c.record, "alis", 0);
        refresh();
        EXPECT_EQ(cells(1), QStringList{c.found ? today() : "n/a"}) << c.what;
    }
}

// A sidecar that is no file holds no Finder info: its item is no entry, and the
// refresh neither waits on a FIFO nor reads /dev/zero without end.
TEST_F(LibraryRefresh, SidecarsThatAreNoFilesMakeNoEntries)
{
    entry(library("Real"));
    const QByteArray list = QFile::encodeName(listFolder());
    for (const char* name : {"Pipe Side", "Zero", "Folder"})
        writeFile(QString("Library/Preferences/Shelvana/SVList/") + name, {});
    ASSERT_EQ(::mkfifo(list + "/._Pipe Side", 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", list + "/._Zero"), 0);
    ASSERT_EQ(::mkdir(list + "/._Folder", 0700), 0);
    refresh();
    EXPECT_EQ(cells(0), QStringList{"Real"});
}

TEST_F(LibraryRefresh, SidecarsAndDotNamesAreNeverEntries)
{
    entry(library("Real"));
    const QString hidden = entry(library("Hidden"), ".Hidden");
    refresh();
    EXPECT_EQ(cells(0), QStringList{"Real"});
    EXPECT_EQ(window->aliasFilesInFolder(App()->ListFolder), 1);
}

// The files kept beside an entry, and those another program or an earlier build
// may leave there, are never rows of their own.
TEST_F(LibraryRefresh, CompanionAndWorkingFilesAreNeverEntries)
{
    entry(library("Trip"));
    for (const char* name : {"Trip.plist", "Trip.plist.lock", "TB_Trip.jpg", "._TB_Trip.jpg", "LD_Trip",
                             ".shv-Trip.plist.Ab12Cd", ".shv-Ab12Cd"})
        writeFile(QString("Library/Preferences/Shelvana/SVList/") + name, {});
    refresh();
    EXPECT_EQ(cells(0), QStringList{"Trip"});
}

TEST_F(LibraryRefresh, EmptyMissingAndStaleListFolders)
{
    ListBox3* list = window->LibraryList();
    refresh();
    refresh();
    EXPECT_EQ(cells(0), QStringList{" "}) << "one placeholder, however often";
    EXPECT_TRUE(list->disabledNow);

    const QString lib = library("Lib");
    entry(lib);
    refresh();
    EXPECT_FALSE(list->disabledNow);
    EXPECT_EQ(cells(0), QStringList{"Lib"});

    QFile::remove(listFolder() + "/Lib");
    QFile::remove(listFolder() + "/._Lib");
    refresh();
    EXPECT_EQ(cells(0), QStringList{"Lib"}) << "rows stay behind the message";
    EXPECT_TRUE(list->disabledNow);

    entry(lib);
    refresh();
    QDir(listFolder()).removeRecursively();
    refresh();
    EXPECT_EQ(list->ListCount(), 0) << "a missing folder empties the list";
    EXPECT_FALSE(list->disabledNow);
    EXPECT_EQ(window->aliasFilesInFolder(App()->ListFolder), -1);
    EXPECT_EQ(window->aliasFilesInFolder(FolderItem()), -1);
}

TEST_F(LibraryRefresh, LockedFlags)
{
    using LibraryRows::Context;
    entry(library("Open"));
    entry(library("Shut"));
    entry(library("Plain"));
    setResource("Open", 1500, "02record");
    setResource("Shut", 1500, "02record");
    setResource("Shut", 1501, "account");
    setResource("Shut", 1502, "4;7");
    const QString open = home() + "/Libraries/Open";
    const struct {
        const char* what;
        bool iPhotoRunning;
        QString iPhotoLibrary;
        std::optional<QHash<QString, QString>> kept;
        QStringList flags; // Open, Plain, Shut
    } cases[] = {
        {"start: all locked", false, open, std::nullopt, {"true", "", "true"}},
        {"start: iPhoto has one open", true, open, std::nullopt, {"false", "", "true"}},
        {"kept by name", false, {}, QHash<QString, QString>{{"Open", "false"}, {"Shut", "true"}}, {"false", "", "true"}},
        {"a name not seen before starts locked",
         false,
         {},
         QHash<QString, QString>{{"other", "false"}},
         {"true", "", "true"}},
        {"a name seen in another letter case only starts locked",
         false,
         {},
         QHash<QString, QString>{{"open", "false"}, {"SHUT", "false"}},
         {"true", "", "true"}},
    };
    for (const auto& c : cases) {
        Context context;
        context.iPhotoRunning = c.iPhotoRunning;
        context.iPhotoLibrary = c.iPhotoLibrary;
        context.keptLocks = c.kept;
        const LibraryRows::Listing listing = LibraryRows::build(listFolder(), context);
        QStringList flags;
        for (const QStringList& row : listing.rows)
            flags.append(row.at(4));
        EXPECT_EQ(flags, c.flags) << c.what;
        EXPECT_EQ(listing.rows.at(2).mid(3), QStringList({"02record", c.flags[2], "account", "4;7"})) << c.what;
    }
}

// Entries whose names differ only in letter case (made by hand) each keep their own
// selection and locked flag; a name of neither case selects one of them, and unlocks
// neither.
TEST_F(LibraryRefresh, NamesThatDifferOnlyInCaseKeepTheirOwnRows)
{
    entry(library("First"), "Trip");
    entry(library("Second"), "trip");
    for (const QString name : {"Trip", "trip"})
        setResource(name, 1500, "02record");
    const struct {
        const char* what;
        QString select;
        QHash<QString, QString> kept;
        QHash<QString, QString> flags; // by entry name
        QString selected;              // "" for either
    } cases[] = {
        {"Trip", "Trip", {{"Trip", "false"}, {"trip", "true"}}, {{"Trip", "false"}, {"trip", "true"}}, "Trip"},
        {"trip", "trip", {{"Trip", "true"}, {"trip", "false"}}, {{"Trip", "true"}, {"trip", "false"}}, "trip"},
        {"neither case", "TRIP", {{"TRIP", "false"}}, {{"Trip", "true"}, {"trip", "true"}}, ""},
    };
    for (const auto& c : cases) {
        LibraryRows::Context context;
        context.keptLocks = c.kept;
        context.selectName = c.select;
        const LibraryRows::Listing listing = LibraryRows::build(listFolder(), context);
        QHash<QString, QString> flags;
        for (const QStringList& row : listing.rows)
            flags.insert(row.at(0), row.at(4));
        EXPECT_EQ(flags, c.flags) << c.what;
        ASSERT_GE(listing.selectRow, 0) << c.what;
        const QString selected = listing.rows.at(listing.selectRow).at(0);
        EXPECT_EQ(selected.compare(c.select, Qt::CaseInsensitive), 0) << c.what;
        if (!c.selected.isEmpty()) {
            EXPECT_EQ(selected, c.selected) << c.what;
        }
    }
}

TEST_F(LibraryRefresh, MarkersFollowTheirRowsThroughTheSort)
{
    using LibraryRows::Context;
    const QString a = library("A"), b = library("B");
    entry(a, "A");
    entry(b, "B");
    entry(b, "C"); // a second entry of B: the later one is marked
    Context context;
    context.iPhotoLibrary = a;
    context.iAppsLibrary = b;
    context.apertureLibrary = a;
    context.registerOnQuitLib = listFolder() + "/B";
    context.defaultLibrary = b;
    const LibraryRows::Listing listing = LibraryRows::build(listFolder(), context);
    EXPECT_EQ(listing.iPhotoRow, 0);
    EXPECT_EQ(listing.iAppsRow, 2);
    EXPECT_EQ(listing.apertureRow, 0);
    EXPECT_EQ(listing.registerOnQuitRow, 1);
    EXPECT_TRUE(listing.defaultLibraryListed);
    context.defaultLibrary = home() + "/Pictures/iPhoto Library";
    EXPECT_FALSE(LibraryRows::build(listFolder(), context).defaultLibraryListed);

    // In the window: the register-on-quit row only while ResetDefault is on, and
    // the markers on their own rows after a descending sort.
    MainModule::registerOnQuitLib = listFolder() + "/B";
    window->LibraryList()->setSortedColumn(0);
    window->LibraryList()->setColumnSortDirection(0, -1);
    for (bool reset : {false, true}) {
        MainModule::ResetDefault = reset;
        refresh();
        EXPECT_EQ(cells(0), QStringList({"C", "B", "A"}));
        EXPECT_EQ(window->registerOnQuitIndex, reset ? 1 : -1);
        EXPECT_EQ(window->regiPhotoIndex, -1); // no application's library is known here
    }
}

// The markers, and the unlocked row of a running iPhoto's library, come from the
// applications' own domain files as the registration writes them.
TEST_F(LibraryRefresh, MarkersAndARunningIPhotosLibraryFromTheDomainFiles)
{
    using namespace MainModule;
    const QStringList savedCodes{iPhotoCreatorCode, iMovieCreatorCode, apertureCreatorCode};
    iPhotoCreatorCode = uniqueCreatorCode(); // no stub of a test beside this one counts
    iMovieCreatorCode = "spls";
    apertureCreatorCode = "fstp";
    const QString iPhoto = makeStubBundle(home() + "/Applications", {"iPhoto", iPhotoCreatorCode, "com.apple.iPhoto"});
    const auto restore = qScopeGuard([&] {
        killStubs(iPhoto);
        iPhotoCreatorCode = savedCodes[0];
        iMovieCreatorCode = savedCodes[1];
        apertureCreatorCode = savedCodes[2];
        apertureApp = FolderItem();
        ResetDefault = false;
    });
    apertureApp = FolderItem(
        makeStubBundle(home() + "/Applications", {"Aperture", apertureCreatorCode, "com.apple.Aperture"}));
    makeDir("Pictures");
    QHash<QString, QString> folders;
    for (const QString name : {"A", "B", "C", "D"}) {
        folders.insert(name, library(name));
        entry(folders.value(name), name);
        setResource(name, 1500, "02record");
    }
    window->registerLibrary(FolderItem(folders.value("A")), iPhotoCreatorCode);
    window->registerLibrary(FolderItem(folders.value("B")), iMovieCreatorCode);
    window->registerLibrary(FolderItem(folders.value("C")), apertureCreatorCode);
    ResetDefault = true;
    registerOnQuitLib = listFolder() + "/D";
    ASSERT_TRUE(startStub(iPhoto, {}));
    refresh();
    EXPECT_EQ(window->regiPhotoIndex, rowNamed("A"));
    EXPECT_EQ(window->regiAppsIndex, rowNamed("B"));
    EXPECT_EQ(window->regApertureIndex, rowNamed("C"));
    EXPECT_EQ(window->registerOnQuitIndex, rowNamed("D"));
    EXPECT_EQ(cells(4), QStringList({"false", "true", "true", "true"})) << "only the running iPhoto's library opens";

    killStubs(iPhoto);
    refresh();
    EXPECT_EQ(cells(4), QStringList({"true", "true", "true", "true"})) << "iPhoto no longer runs";
}

TEST_F(LibraryRefresh, ReselectAndScroll)
{
    for (int n = 0; n < 30; ++n)
        entry(library(QString("Lib %1").arg(n, 2, 10, QChar('0'))));
    ListBox3* list = window->LibraryList();
    showAt({600, 300});
    const struct {
        const char* what;
        const char* name;
        int selected;
    } cases[] = {
        {"by name", "Lib 20", 20},
        {"in any letter case", "LIB 21", 21},
        {"no name selects nothing", "", -1},
        {"an unknown name selects nothing", "Lib 99", -1},
    };
    for (const auto& c : cases) {
        refresh(c.name);
        EXPECT_EQ(list->ListIndex(), c.selected) << c.what;
    }
    refresh("Lib 20");
    EXPECT_EQ(list->ScrollPosition(),
              list->verticalScrollBar()->maximum() < 20 ? list->verticalScrollBar()->maximum() : 20)
        << "a moved selection becomes the top row";
    list->setScrollPosition(15);
    refresh("Lib 20");
    EXPECT_EQ(list->ScrollPosition(), 15) << "the same row keeps the scroll position";
}

TEST_F(LibraryRefresh, SelectedLibrary)
{
    const QString lib = library("Lib");
    entry(lib);
    ListBox3* list = window->LibraryList();
    refresh("Lib");
    EXPECT_EQ(window->selectedLibrary().posixPath(), lib);
    list->setListIndex(-1);
    EXPECT_TRUE(window->selectedLibrary().isNil());
    QFile::remove(listFolder() + "/Lib");
    QFile::remove(listFolder() + "/._Lib");
    refresh();
    list->setDisabledNow(false, true, false);
    list->setListIndex(0);
    EXPECT_TRUE(window->selectedLibrary().isNil()) << "a row whose entry is gone";
}

// Sidecars read by one refresh are kept for the next; a sidecar changed since is
// read anew even when only its modification time, or only its inode, tells.
TEST_F(LibraryRefresh, AChangedSidecarIsReadAnew)
{
    entry(library("Kept"));
    setResource("Kept", 1501, "account 1");
    setResource("Kept", 1502, "0;0"); // as the refresh keeps it: no write of its own
    const QString sidecar = listFolder() + "/._Kept";
    const QDateTime second = QDateTime::fromSecsSinceEpoch(1700000000);
    const auto setTime = [](const QString& path, const QDateTime& time) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    };
    // The sidecar's bytes with another account of the same length.
    const auto withAccount = [&](const QByteArray& account) {
        QFile file(sidecar);
        file.open(QIODevice::ReadOnly);
        AppleDouble bytes = AppleDouble::decode(file.readAll());
        ResourceMap map = ResourceMap::decode(bytes.resourceFork());
        map.add({"ShvK", 1501, {}, 0, account});
        bytes.setResourceFork(map.encode());
        return bytes.encode();
    };
    setTime(sidecar, second);
    refresh();
    ASSERT_EQ(cells(5), QStringList{"account 1"});

    // In place: the same inode and size, a second later.
    {
        const QByteArray bytes = withAccount("account 2");
        QFile file(sidecar);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_EQ(file.write(bytes), file.size());
    }
    setTime(sidecar, second.addSecs(1));
    refresh();
    EXPECT_EQ(cells(5), QStringList{"account 2"}) << "rewritten in place";

    // Replaced: a new inode with the same size and time.
    const QByteArray bytes = withAccount("account 3");
    writeFile("Library/Preferences/Shelvana/SVList/new sidecar", bytes);
    setTime(listFolder() + "/new sidecar", second.addSecs(1));
    ASSERT_TRUE(QFile::remove(sidecar));
    ASSERT_TRUE(QFile::rename(listFolder() + "/new sidecar", sidecar));
    refresh();
    EXPECT_EQ(cells(5), QStringList{"account 3"}) << "replaced";
}

// Libraries whose volume is mounted elsewhere since their entries were made are found
// on it, each where its own record leads, by the records the first refresh kept too.
TEST_F(LibraryRefresh, LibrariesAreFoundOnTheirVolumeWhereverItIsMounted)
{
    const auto noFakeVolumes = qScopeGuard([] { Volumes::setFakeTable(std::nullopt); });
    Volumes::setFakeTable(QList<Volume>{{"Photos", "1234-ABCD", home() + "/Libraries", "", ""}});
    entry(library("Full", {"a", "b", "c"}));
    entry(library("Empty", {}));
    window->thumbNailMode = true; // the picture codes tell which library a row found
    refresh();
    ASSERT_EQ(cells(0), (QStringList{"Empty", "Full"}));
    ASSERT_EQ(cells(2), (QStringList{"1", "0"}));

    ASSERT_TRUE(QDir(home()).rename("Libraries", "Moved"));
    Volumes::setFakeTable(QList<Volume>{{"Photos", "1234-ABCD", home() + "/Moved", "", ""}});
    refresh();
    EXPECT_EQ(cells(2), (QStringList{"1", "0"}));
    EXPECT_EQ(cells(1), (QStringList{today(), today()}));
}

// The sidecars one run kept serve the next run's first build: it opens none of them,
// only the file that keeps them.
TEST_F(LibraryRefresh, KeptSidecarsServeTheNextRunsFirstBuild)
{
    const auto restoreClock = qScopeGuard([] { Clock::setFakeRealtimeNs(std::nullopt); });
    entry(library("One"));
    entry(library("Two"));
    const QString kept = home() + "/kept sidecars";
    const QString keptOfNone = home() + "/kept sidecars of an empty list";
    // Read an hour after the files were written: their stamps are settled.
    Clock::setFakeRealtimeNs(Clock::realtimeNs() + qint64(3600) * 1000000000);
    LibraryRows::build(listFolder(), {});
    LibraryRows::keepSidecars(kept);
    LibraryRows::build(makeDir("empty list"), {});
    LibraryRows::keepSidecars(keptOfNone);
    Clock::setFakeRealtimeNs(std::nullopt);

    LibraryRows::restoreSidecars(keptOfNone); // as a run that kept none
    LibraryRows::restoreSidecars(kept);
    QStringList opened;
    RegularFile::setOpenWatcher([&opened](const QString& path) { opened << path; });
    const LibraryRows::Listing listing = LibraryRows::build(listFolder(), {});
    RegularFile::setOpenWatcher({});
    EXPECT_EQ(listing.rows.size(), 2);
    EXPECT_EQ(opened, QStringList{kept});
}

namespace {

// A sidecar of `size` bytes whose only entry is the one described.
QByteArray sidecarWithOnly(quint32 id, quint32 offset, quint32 length, qsizetype size)
{
    QByteArray bytes;
    BigEndian::append<quint32>(bytes, AppleDouble::magicNumber);
    BigEndian::append<quint32>(bytes, AppleDouble::formatVersion);
    bytes.append(16, '\0');
    BigEndian::append<quint16>(bytes, 1);
    BigEndian::append<quint32>(bytes, id);
    BigEndian::append<quint32>(bytes, offset);
    BigEndian::append<quint32>(bytes, length);
    return bytes.leftJustified(size, '\0');
}

} // namespace

// Kept sidecars are believed only as far as they are checked: a record that does not
// decode to the sidecar kept is dropped and that sidecar read afresh, a file its
// list cannot account for restores nothing, each with a line that names the file.
// The rows are those of a full read, and the file is written anew.
TEST_F(LibraryRefresh, OddKeptSidecarsGiveTheRowsOfAFullRead)
{
    const auto restoreClock = qScopeGuard([] { Clock::setFakeRealtimeNs(std::nullopt); });
    entry(library("One", {"a"}));
    entry(library("Two"));
    const QString kept = home() + "/kept sidecars";
    const auto [fullRead, keptBytes] = keepAfterAFullRead(listFolder(), kept);
    const QByteArray sidecar = AppleDouble::decode(contentsOf(listFolder() + "/._One")).encode();
    const qsizetype at = keptBytes.indexOf(sidecar);
    ASSERT_GE(at, 0);
    const quint32 size = quint32(sidecar.size());
    const auto withSidecar = [&](quint32 id, quint32 offset, quint32 length) {
        return QByteArray(keptBytes).replace(at, size, sidecarWithOnly(id, offset, length, size));
    };
    const QByteArray mark = keptBytes.left(8);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a fork that spans its sidecar from offset 0", withSidecar(AppleDouble::resourceForkEntry, 0, size)},
        {"Finder info that spans its sidecar", withSidecar(AppleDouble::finderInfoEntry, 0, size)},
        {"an entry of no length", withSidecar(AppleDouble::resourceForkEntry, 38, 0)},
        {"an entry at the sidecar's end", withSidecar(AppleDouble::resourceForkEntry, size, 0)},
        {"an entry past the sidecar's end", withSidecar(AppleDouble::resourceForkEntry, size - 1, 2)},
        {"cut short", keptBytes.chopped(3)},
        {"of another form", "not kept sidecars"},
        {"zeros past what the list can keep", mark + QByteArray(3 << 20, '\0')},
    };
    for (const auto& c : cases) {
        writeFile("kept sidecars", c.bytes);
        warnings.clear();
        QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        LibraryRows::restoreSidecars(kept);
        EXPECT_EQ(LibraryRows::build(listFolder(), {}).rows, fullRead) << c.what;
        LibraryRows::keepSidecars(kept);
        EXPECT_EQ(warnings.filter(kept).size(), 1) << c.what << ": " << qPrintable(warnings.join('\n'));

        warnings.clear();
        LibraryRows::restoreSidecars(kept);
        EXPECT_EQ(LibraryRows::build(listFolder(), {}).rows, fullRead) << c.what << ", written anew";
        qInstallMessageHandler(previous);
        EXPECT_EQ(warnings, QStringList()) << c.what << ", written anew";
    }
}

// The kept file changed by another program once it is opened (cut short, grown or
// replaced) is read as it was opened or not at all: the rows are those of a full read.
TEST_F(LibraryRefresh, KeptSidecarsChangedWhileTheyAreReadGiveTheRowsOfAFullRead)
{
    const auto restore = qScopeGuard([] {
        Clock::setFakeRealtimeNs(std::nullopt);
        RegularFile::setOpenWatcher({});
    });
    entry(library("One", {"a"}));
    entry(library("Two"));
    const QString kept = home() + "/kept sidecars";
    const auto [fullRead, keptBytes] = keepAfterAFullRead(listFolder(), kept);
    const auto resize = [&kept](qint64 size) { ASSERT_EQ(::truncate(QFile::encodeName(kept).constData(), size), 0); };
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"cut to nothing", [&] { resize(0); }},
        {"cut in its last record", [&] { resize(keptBytes.size() - 3); }},
        {"grown", [&] { resize(keptBytes.size() + 5000); }},
        {"replaced",
         [&] {
             const QString other = writeFile("other", "not kept sidecars");
             ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(kept).constData()), 0);
         }},
    };
    for (const auto& c : cases) {
        writeFile("kept sidecars", keptBytes);
        LibraryRows::restoreSidecars(kept);
        bool changed = false;
        RegularFile::setOpenWatcher([&](const QString& path) {
            if (path == kept && !std::exchange(changed, true))
                c.change();
        });
        EXPECT_EQ(LibraryRows::build(listFolder(), {}).rows, fullRead) << c.what;
        RegularFile::setOpenWatcher({});
        EXPECT_TRUE(changed) << c.what;
    }
}

// A sidecar the system had no room to open (the limit on open files was reached) is no
// fact about the file: it is not kept as one that cannot be read, and the next run's
// first build reads it and lists its entry.
TEST_F(LibraryRefresh, ASidecarRefusedForWantOfRoomIsReadAgainAtTheNextBuild)
{
    const auto restoreClock = qScopeGuard([] { Clock::setFakeRealtimeNs(std::nullopt); });
    entry(library("One"));
    entry(library("Two"));
    const QString kept = home() + "/kept sidecars";
    Clock::setFakeRealtimeNs(Clock::realtimeNs() + qint64(3600) * 1000000000);
    const QList<QStringList> fullRead = LibraryRows::build(listFolder(), {}).rows;
    ASSERT_EQ(fullRead.size(), 2);
    const LibraryRows::FolderItems items = LibraryRows::itemsIn(listFolder());
    LibraryRows::restoreSidecars(home() + "/none kept");
    warnings.clear();
    QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    {
        const NoFreeDescriptor full;
        EXPECT_EQ(LibraryRows::build(items, {}).rows, QList<QStringList>());
    }
    qInstallMessageHandler(previous);
    EXPECT_FALSE(warnings.filter("read again").isEmpty()) << qPrintable(warnings.join('\n'));
    LibraryRows::keepSidecars(kept);

    EXPECT_EQ(LibraryRows::build(listFolder(), {}).rows, fullRead) << "the next build of this run";
    LibraryRows::restoreSidecars(kept);
    EXPECT_EQ(LibraryRows::build(listFolder(), {}).rows, fullRead) << "the next run's first build";
}

// A sidecar dated in the future (by a clock that ran ahead) proves nothing unchanged
// until the clock has passed its date: it is read at every build, told of once, and a
// kept record of it is not trusted.
TEST_F(LibraryRefresh, ASidecarDatedInTheFutureIsToldAndReadAtEveryBuild)
{
    const auto restore = qScopeGuard([] {
        Clock::setFakeRealtimeNs(std::nullopt);
        RegularFile::setOpenWatcher({});
    });
    const QString one = entry(library("One"));
    const QString kept = home() + "/kept sidecars";
    const QString sidecar = Sidecar::pathFor(one);
    {
        QFile file(sidecar);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime));
    }
    const auto readsOfSidecar = [&] {
        QStringList opened;
        RegularFile::setOpenWatcher([&opened](const QString& path) { opened << path; });
        EXPECT_EQ(LibraryRows::build(listFolder(), {}).rows.size(), 1);
        RegularFile::setOpenWatcher({});
        return opened.count(sidecar);
    };
    warnings.clear();
    QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    EXPECT_EQ(readsOfSidecar(), 1);
    EXPECT_EQ(readsOfSidecar(), 1) << "read again";
    LibraryRows::keepSidecars(kept);
    LibraryRows::restoreSidecars(kept);
    EXPECT_EQ(readsOfSidecar(), 1) << "never kept for the next run";
    EXPECT_EQ(warnings.filter("dated in the future").size(), 1) << qPrintable(warnings.join('\n'));

    // Kept two days ahead; the next run's clock is right again.
    Clock::setFakeRealtimeNs(Clock::realtimeNs() + qint64(2 * 24 * 3600) * 1000000000);
    LibraryRows::build(listFolder(), {});
    LibraryRows::keepSidecars(kept);
    Clock::setFakeRealtimeNs(std::nullopt);
    warnings.clear();
    LibraryRows::restoreSidecars(kept);
    EXPECT_EQ(readsOfSidecar(), 1) << "kept by a clock that ran ahead";
    qInstallMessageHandler(previous);
    EXPECT_FALSE(warnings.filter(kept).filter("dated in the future").isEmpty()) << qPrintable(warnings.join('\n'));
}

// A list that shrank since its sidecars were kept (a delete, or one cut short before
// they were written again) leaves the records of the items gone: the items left are
// served from the file all the same, without a line, and the file is written anew
// without the others.
TEST_F(LibraryRefresh, KeptSidecarsOfAListThatShrankServeTheItemsLeft)
{
    const auto restoreClock = qScopeGuard([] { Clock::setFakeRealtimeNs(std::nullopt); });
    const QString one = entry(library("One"));
    const QString two = entry(library("Two"));
    const QString three = entry(library("Three"));
    const QString kept = home() + "/kept sidecars";
    // Read an hour after the files were written: their stamps are settled.
    Clock::setFakeRealtimeNs(Clock::realtimeNs() + qint64(3600) * 1000000000);
    LibraryRows::build(listFolder(), {});
    LibraryRows::keepSidecars(kept);
    Clock::setFakeRealtimeNs(std::nullopt);
    for (const QString& gone : {two, three})
        ASSERT_TRUE(QFile::remove(gone) && QFile::remove(Sidecar::pathFor(gone)));
    const auto unitsOf = [](const QString& text) {
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    };
    ASSERT_TRUE(contentsOf(kept).contains(unitsOf(three)));

    warnings.clear();
    QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    LibraryRows::restoreSidecars(kept);
    QStringList opened;
    RegularFile::setOpenWatcher([&opened](const QString& path) { opened << path; });
    const LibraryRows::Listing listing = LibraryRows::build(listFolder(), {});
    RegularFile::setOpenWatcher({});
    LibraryRows::keepSidecars(kept);
    qInstallMessageHandler(previous);
    EXPECT_EQ(listing.rows.size(), 1);
    EXPECT_EQ(opened, QStringList{kept});
    EXPECT_EQ(warnings, QStringList());
    const QByteArray written = contentsOf(kept);
    EXPECT_TRUE(written.contains(unitsOf(one)));
    EXPECT_FALSE(written.contains(unitsOf(three)));
}

TEST_F(LibraryRefresh, AnEntryMadeAnewForAnotherLibraryLeadsThere)
{
    const QString full = library("Full", {"a", "b", "c"});
    const QString empty = library("Empty", {});
    entry(full, "Trip");
    entry(full, "Trip too");
    window->thumbNailMode = true; // the picture codes tell which library a row found
    refresh();
    ASSERT_EQ(cells(2), (QStringList{"0", "0"}));

    ASSERT_TRUE(QFile::remove(listFolder() + "/Trip"));
    ASSERT_TRUE(QFile::remove(listFolder() + "/._Trip"));
    entry(empty, "Trip");
    refresh();
    EXPECT_EQ(cells(0), (QStringList{"Trip", "Trip too"}));
    EXPECT_EQ(cells(2), (QStringList{"1", "0"}));
}

// A library's date is the day its last change falls on where the user is: the same
// instant is the 30th of June in New York and already the 1st of July in Tokyo.
TEST_F(LibraryRefresh, ALibrarysDateIsItsDayInTheLocalZone)
{
    const QString late = library("Late", {"a", "b", "c"});
    entry(late);
    const timespec times[] = {{0, UTIME_OMIT},
                              {QDateTime(QDate(2021, 6, 30), QTime(23, 30), Qt::UTC).toSecsSinceEpoch(), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(late).constData(), times, 0), 0);
    const QByteArray oldZone = qgetenv("TZ");
    const auto restore = qScopeGuard([&] {
        oldZone.isNull() ? qunsetenv("TZ") : qputenv("TZ", oldZone);
        tzset();
    });
    for (const auto& [zone, day] :
         {std::pair{"America/New_York", QDate(2021, 6, 30)}, std::pair{"Asia/Tokyo", QDate(2021, 7, 1)}}) {
        qputenv("TZ", zone);
        tzset();
        refresh();
        EXPECT_EQ(cells(1), QStringList{QLocale::system().toString(day, QLocale::ShortFormat)}) << zone;
    }
}

// Libraries changed on one day show its date, and those of the days around it theirs,
// on a day that is not 24 hours long too: a day's bounds are the zone's.
TEST_F(LibraryRefresh, EveryLibraryOfADayShowsItsDate)
{
    const QByteArray oldZone = qgetenv("TZ");
    const auto restore = qScopeGuard([&] {
        oldZone.isNull() ? qunsetenv("TZ") : qputenv("TZ", oldZone);
        tzset();
    });
    qputenv("TZ", "America/New_York");
    tzset();
    const QTimeZone zone("America/New_York");
    const QDate shortDay(2021, 3, 14); // the clocks go forward: 23 hours
    const struct {
        const char* name;
        QDate day;
        QTime time;
    } cases[] = {
        // Listed in this order: the day is met first at its noon.
        {"1 noon", shortDay, QTime(12, 0)},
        {"2 its first moment", shortDay, QTime(0, 0)},
        {"3 its last second", shortDay, QTime(23, 59, 59)},
        {"4 the next midnight", shortDay.addDays(1), QTime(0, 0)},
        {"5 the last second before", shortDay.addDays(-1), QTime(23, 59, 59)},
        {"6 the next noon", shortDay.addDays(1), QTime(12, 0)},
    };
    for (const auto& c : cases) {
        const QString folder = library(c.name, {"a", "b", "c"});
        entry(folder);
        const timespec times[] = {{0, UTIME_OMIT}, {QDateTime(c.day, c.time, zone).toSecsSinceEpoch(), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0);
    }
    refresh();
    for (const auto& c : cases)
        EXPECT_EQ(window->LibraryList()->Cell(rowNamed(c.name), 1),
                  QLocale::system().toString(c.day, QLocale::ShortFormat))
            << c.name;
}

// The refresh button brings the button bar up to date with the row it rebuilt: an empty
// folder given a library's folders while listed can now be locked, and a library emptied
// no longer can.
TEST_F(LibraryRefresh, TheRefreshButtonBringsTheLockButtonUpToDate)
{
    const QStringList folders{"Originals", "Data", "Auto Import"};
    for (const bool grown : {true, false}) {
        SCOPED_TRACE(grown ? "an empty folder given a library's folders" : "a library emptied");
        const QString name = grown ? "Grown" : "Emptied";
        const QString target = library(name,
                                       grown ? QStringList() : QStringList{"Originals/", "Data/", "Auto Import/"});
        entry(target);
        refresh(name);
        window->isActiveWindow = true;
        window->updateButtons();
        ASSERT_EQ(window->LockMB()->disabled, grown);
        for (const QString& folder : folders)
            ASSERT_TRUE(grown ? QDir(target).mkdir(folder) : QDir(target).rmdir(folder)) << qPrintable(folder);
        window->UpdateMB_Action();
        EXPECT_EQ(window->LockMB()->disabled, !grown);
    }
}
