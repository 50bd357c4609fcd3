// Thumbnails of library rows, the random pick, album selection and URL paths.
#include "LibraryFixture.h"
#include "StubBundles.h"
#include "WarningAnswers.h"
#include "artwork/Artwork.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "framework/FileCalls.h"
#include "framework/Picture.h"
#include "framework/RegularFile.h"
#include "libinfo/MainModuleAlbumData.h"
#include "library/PictureChooser.h"
#include "library/RandomThumbnail.h"
#include "library/RunScript.h"
#include "library/ThumbnailFile.h"
#include "library/ThumbnailLoader.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/MetalButton.h"
#include "mainwindow/VroSlider.h"
#include "platform/ScriptRunner.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QScopeGuard>
#include <atomic>
#include <functional>

using Thumbnails = LibraryFixture;

// setThumbnail writes a JPEG 285 high with the source's aspect, e.g. 1000 × 500 becomes 570 × 285
// and 500 × 1000 becomes 142.5, rounded to 143, × 285. A row keeps its slot, a new picture takes a
// new one, and the slot list always ends with one empty slot.
TEST_F(Thumbnails, SizesAndSlots)
{
    entry(library("Lib", {"a", "b", "c"}), "Lib");
    entry(library("Gone"), "Gone");
    // The row stays in the list while its library folder is gone.
    QDir(home() + "/Libraries/Gone").removeRecursively();
    refresh("Lib");
    // The slot list holds 4 slots before any picture is set; the first picture is given code 3.
    ASSERT_EQ(window->thumbNails.size(), 4u);
    const struct {
        const char* what;
        QSize source;
        QSize written;
        const char* row;
        const char* code;
        size_t slotCount;
    } cases[] = {
        {"wide", {1000, 500}, {570, 285}, "Lib", "3", 5},
        {"tall: 142.5 rounds up", {500, 1000}, {143, 285}, "Lib", "3", 5}, // the row's slot is reused
        {"a missing library gets a new slot", {285, 285}, {285, 285}, "Gone", "4", 6},
    };
    for (const auto& c : cases) {
        const QString source = home() + "/picture.png";
        QImage image(c.source, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(source));
        window->setThumbnail(rowNamed(c.row), FolderItem(source));
        EXPECT_EQ(QImageReader(listFolder() + "/TB_" + c.row + ".jpg").size(), c.written) << c.what;
        EXPECT_EQ(QImageReader(listFolder() + "/TB_" + c.row + ".jpg").format(), "jpeg") << c.what;
        EXPECT_EQ(window->LibraryList()->Cell(rowNamed(c.row), 2), c.code) << c.what;
        EXPECT_EQ(window->thumbNails.size(), c.slotCount) << c.what;
        EXPECT_FALSE(window->thumbNails.back()) << c.what << ": one empty slot at the end";
        EXPECT_TRUE(window->thumbNails[QString(c.code).toInt()]) << c.what;
    }
    EXPECT_EQ(FolderItem(listFolder() + "/TB_Lib.jpg").macType(), "JPEG");
    // A 3 : 2 picture gives 3 / 2 × 285 = 427.5, written as 428 wide.
    EXPECT_EQ(ThumbnailFile::sizeFor({3, 2}), QSize(428, 285));
}

// Neither a file that is no picture nor a missing file writes a thumbnail, and both beep once. A
// row outside the list is refused without a beep. In every refused case the row keeps code "1".
TEST_F(Thumbnails, RefusedPictures)
{
    entry(library("Lib"), "Lib");
    refresh("Lib");
    writeFile("not-a-picture.png", "text");
    const struct {
        const char* what;
        QString file;
        int row;
        int beeps;
    } cases[] = {
        {"no picture", home() + "/not-a-picture.png", 0, 1},
        {"missing file", home() + "/nothing.png", 0, 1},
        {"row outside the list", {}, 5, 0},
    };
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(home() + "/ok.png");
    for (const auto& c : cases) {
        beeps = 0;
        // Where a case gives no file, the good picture is used, so only the row number can make it
        // fail.
        window->setThumbnail(c.row, FolderItem(c.file.isEmpty() ? home() + "/ok.png" : c.file));
        EXPECT_EQ(beeps, c.beeps) << c.what;
        EXPECT_FALSE(exists("TB_Lib.jpg")) << c.what;
        EXPECT_EQ(window->LibraryList()->Cell(0, 2), "1") << c.what;
    }
    // Without a file the picture dialog asks, in ~/Pictures.
    QString asked;
    // Answers the picture dialog without showing it, recording its prompt and starting folder.
    PictureChooser::setHook([&](const QString& prompt, const QString& folder, const QString&) {
        asked = prompt + "|" + folder;
        return home() + "/ok.png";
    });
    // A nil file makes setThumbnail ask for a picture through the dialog.
    window->setThumbnail(0, FolderItem());
    PictureChooser::setHook({});
    EXPECT_EQ(asked, "Select An Image File|" + home() + "/Pictures");
    EXPECT_TRUE(exists("TB_Lib.jpg"));
}

// A thumbnail set while thumbnails are hidden turns them on, whatever state the
// thumbnails button is in at that moment: the program's own change is no click.
TEST_F(Thumbnails, SettingOneTurnsThumbnailsOn)
{
    entry(library("Lib", {"a", "b", "c"}), "Lib");
    refresh("Lib");
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(home() + "/ok.png"));
    window->libListRowHeight = 60;
    const auto deactivate = [this] { window->Event_Deactivate(); };
    const auto editName = [this] {
        window->EditMode = true;
        window->updateButtons();
    };
    const struct {
        const char* what;
        std::function<void()> before; // the window's state when the picture arrives
        bool chosen;                  // picked in the sheet, which takes the activation
    } cases[] = {
        {"button usable", [] {}, false},
        {"window inactive", deactivate, false},
        {"entry name being edited", editName, false},
        {"window hidden", [this] { window->hide(); }, false},
        {"the chooser's sheet just closed", {}, true},
    };
    for (const auto& c : cases) {
        // Each case starts active, not editing, and with thumbnails off; the button is pushed only
        // when they are on, so the sheet's own state is never flipped from off.
        window->EditMode = false;
        window->Event_Activate();
        if (window->thumbNailMode)
            window->ThumbsMB()->Push(0);
        ASSERT_FALSE(window->thumbNailMode) << c.what;
        if (c.chosen) {
            PictureChooser::setHook([&](const QString&, const QString&, const QString&) {
                // Deactivates the window while the chooser is open, as its sheet would.
                deactivate();
                return home() + "/ok.png";
            });
            window->setThumbnail(0, FolderItem());
            PictureChooser::setHook({});
        } else {
            c.before();
            window->setThumbnail(0, FolderItem(home() + "/ok.png"));
        }
        ASSERT_TRUE(exists("TB_Lib.jpg")) << c.what;
        EXPECT_TRUE(window->thumbNailMode) << c.what;
        EXPECT_TRUE(window->ThumbsMB()->value) << c.what;
        // Turning thumbnails on applies the row height set above, 60.
        EXPECT_EQ(window->LibraryList()->DefaultRowHeight(), window->libListRowHeight) << c.what;
        // Reactivated, the slider must be enabled even after the cases that left the window
        // unusable.
        window->EditMode = false;
        window->Event_Activate();
        EXPECT_TRUE(window->thumbResizer()->isEnabled()) << c.what << ": the slider follows once usable";
    }
}

// Deleting a row's own thumbnail gives back the built-in code the library's items call for, "1",
// "2" or "0" in these cases, or "" once the library is gone. It also empties slot 3 and deletes
// the file, while slots 0 to 2 stay.
TEST_F(Thumbnails, DeleteGivesTheBuiltInPictureBack)
{
    const struct {
        const char* what;
        QStringList items;
        bool gone;
        const char* code;
    } cases[] = {
        {"two items", {"a", "b"}, false, "1"},
        {"with Auto Import", {"a", "b", "Auto Import/"}, false, "2"},
        {"any other", {"a", "b", "c"}, false, "0"},
        {"library gone", {"a", "b", "c"}, true, ""},
    };
    for (const auto& c : cases) {
        // Clears the libraries and the list folder, so each case builds its row afresh.
        QDir(home() + "/Libraries").removeRecursively();
        QDir(listFolder()).removeRecursively();
        QDir().mkpath(listFolder());
        const QString lib = library("Lib", c.items);
        entry(lib, "Lib");
        // Written before the refresh, so the row takes the file's own code 3.
        writeJpeg(listFolder() + "/TB_Lib.jpg", {285, 285});
        refresh("Lib");
        ASSERT_EQ(window->LibraryList()->Cell(0, 2), "3") << c.what;
        if (c.gone)
            QDir(lib).removeRecursively();
        window->deleteThumbnail(0, true);
        EXPECT_EQ(window->LibraryList()->Cell(0, 2), c.code) << c.what;
        EXPECT_FALSE(window->thumbNails[3]) << c.what;
        EXPECT_FALSE(exists("TB_Lib.jpg")) << c.what;
        EXPECT_TRUE(window->thumbNails[0]) << c.what << ": built-in pictures stay";
    }
    // A row without its own thumbnail never empties a shared picture.
    window->LibraryList()->setCell(0, 2, "1");
    window->deleteThumbnail(0, true);
    EXPECT_TRUE(window->thumbNails[1]);
}

// An entry may be named like another's thumbnail: it is never shown, written over
// or deleted as that thumbnail, and a new thumbnail that cannot be written for it is
// told.
TEST_F(Thumbnails, AnEntryNamedLikeAThumbnailIsNone)
{
    // The second library's entry is given the name the first library's thumbnail file would have.
    entry(library("Trip", {"a", "b", "c"}), "Trip");
    entry(library("Other"), "TB_Trip.jpg");
    // The entry's inode, its bytes and its sidecar's bytes, so replacing, rewriting or deleting it
    // shows as a change.
    const auto stateOf = [this] {
        const QString path = listFolder() + "/TB_Trip.jpg";
        return QStringList{QString::number(FileCalls::identityOf(path)->inode), contentsOf(path).toHex(),
                           contentsOf(listFolder() + "/._TB_Trip.jpg").toHex()};
    };
    const QStringList before = stateOf();
    refresh("Trip");
    // The file is an entry, not Trip's thumbnail, so Trip shows its built-in picture.
    EXPECT_EQ(window->LibraryList()->Cell(rowNamed("Trip"), 2), "0") << "the library's own picture";
    const QString source = home() + "/picture.jpg";
    writeJpeg(source, {40, 30});
    {
        // Collects the warning messages instead of showing them.
        WarningAnswers answers;
        window->setThumbnail(rowNamed("Trip"), FolderItem(source));
        EXPECT_EQ(answers.messages, QStringList{"Shelvana could not change the thumbnail of \"Trip\": \"TB_Trip.jpg\" "
                                                "is the name of another library in the list."});
    }
    EXPECT_EQ(window->LibraryList()->Cell(rowNamed("Trip"), 2), "0");
    window->deleteThumbnail(rowNamed("Trip"), true);
    EXPECT_EQ(stateOf(), before);
    refresh("Trip");
    // Both entries still list after the set and the delete.
    EXPECT_EQ(cells(0), (QStringList{"TB_Trip.jpg", "Trip"}));
}

// With thumbnails off no thumbnail file is opened, not even for its header. With them
// on, the thumbnail column is as wide as the widest thumbnail's header says, the rows
// shown get their pictures, and so do rows scrolled into view; a file spoilt before
// its header was read ends with the program's picture when its row is shown.
TEST_F(Thumbnails, ShownRowsGetTheirPictures)
{
    // Forty libraries "Lib 00" to "Lib 39", zero-padded so they sort in order, each with a 285 ×
    // 285 thumbnail, except the last whose thumbnail is 570 × 285.
    constexpr int rows = 40;
    for (int n = 0; n < rows; ++n) {
        const QString name = QStringLiteral("Lib %1").arg(n, 2, 10, QChar('0'));
        entry(library(name, {"a", "b", "c"}), name);
        writeJpeg(listFolder() + "/TB_" + name + ".jpg", n == rows - 1 ? QSize(570, 285) : QSize(285, 285));
    }
    std::atomic<int> thumbnailsOpened = 0;
    // Counts opens of thumbnail files; it is atomic because the loader may open files off the main
    // thread.
    RegularFile::setOpenWatcher([&thumbnailsOpened](const QString& path) {
        if (FileCalls::nameOf(path).startsWith("TB_"))
            ++thumbnailsOpened;
    });
    const auto noWatcher = qScopeGuard([] { RegularFile::setOpenWatcher(nullptr); });
    refresh();
    QApplication::processEvents();
    // With thumbnails off, the refresh and its events open no thumbnail file.
    EXPECT_EQ(thumbnailsOpened, 0);
    ListBox3* list = window->LibraryList();
    // Codes of slots from 3 up that hold a picture; slots 0 to 2 are built-in.
    const auto pictured = [this] {
        QList<int> codes;
        for (size_t slot = 3; slot < window->thumbNails.size(); ++slot)
            if (window->thumbNails[slot])
                codes.append(int(slot));
        return codes;
    };
    EXPECT_TRUE(pictured().isEmpty());
    // Without any header read, the column is as wide as the program's own icon.
    EXPECT_EQ(window->widestThumb(), ShvIconThumb()->width()) << "no header read";

    // Spoilt after the refresh, before thumbnails are on and any header is read.
    writeFile("Library/Preferences/Shelvana/SVList/TB_Lib 00.jpg", "not a picture");
    const int spoilt = list->Cell(rowNamed("Lib 00"), 2).toInt();
    const int last = list->Cell(rowNamed("Lib 39"), 2).toInt();
    ASSERT_GE(spoilt, 3);
    // Rows 72 high in a 500 × 400 window, so only some of the 40 rows are in view.
    window->thumbNailMode = true;
    window->libListRowHeight = 72;
    list->setDefaultRowHeight(72);
    showAt({500, 400});
    auto* loader = window->findChild<ThumbnailLoader*>();
    ASSERT_TRUE(waitUntil([loader] { return !loader->isLoading(); }));
    // Not asserted: if no picture arrives, the expectations below report it.
    waitUntil([&] { return !pictured().isEmpty(); });
    const QList<int> shown = pictured();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_LT(shown.size(), rows / 2);
    EXPECT_FALSE(shown.contains(last));
    EXPECT_EQ(list->Cell(rowNamed("Lib 00"), 2), "0");
    EXPECT_FALSE(window->thumbNails[spoilt]);
    // 570 × 285 shown 72 high gives 570 × 72 / 285 = 144.
    EXPECT_EQ(window->widestThumb(), 144);
    // Every header is read at least once to find the widest thumbnail.
    EXPECT_GE(thumbnailsOpened, rows);

    list->setScrollPosition(rows - 1);
    // Painting the viewport makes the rows now in view ask for their pictures.
    list->viewport()->grab();
    ASSERT_TRUE(waitUntil([loader] { return !loader->isLoading(); }));
    ASSERT_TRUE(window->thumbNails[last]);
    EXPECT_EQ(window->thumbNails[last]->size(), QSize(144, 72));
}

// The cases fit an index of r × (count − 1), rounded: 0.6 × 1 rounds to 1, 0.99 × 0 gives 0, and
// 0.9 × 2 = 1.8 rounds to 2, past album 5's one key. A photo with no ImagePath, an album with no
// photos and a missing album give no path.
TEST_F(Thumbnails, RandomPick)
{
    const QByteArray xml = R"(<?xml version="1.0"?><plist version="1.0"><dict>
        <key>Master Image List</key><dict>
          <key>10</key><dict><key>ImagePath</key><string>/p/ten.jpg</string></dict>
          <key>11</key><dict><key>ImagePath</key><string>/p/eleven.jpg</string></dict>
          <key>12</key><dict><key>Caption</key><string>no path</string></dict>
        </dict>
        <key>List of Albums</key><array>
          <dict><key>AlbumId</key><integer>1</integer><key>PhotoCount</key><integer>2</integer>
                <key>KeyList</key><array><string>10</string><string>11</string></array></dict>
          <dict><key>AlbumId</key><integer>2</integer><key>PhotoCount</key><integer>1</integer>
                <key>KeyList</key><array><string>11</string></array></dict>
          <dict><key>AlbumId</key><integer>3</integer><key>PhotoCount</key><integer>0</integer></dict>
          <dict><key>AlbumId</key><integer>4</integer><key>PhotoCount</key><integer>1</integer>
                <key>KeyList</key><array><string>12</string></array></dict>
          <dict><key>AlbumId</key><integer>5</integer><key>PhotoCount</key><integer>3</integer>
                <key>KeyList</key><array><string>10</string></array></dict>
        </array></dict></plist>)";
    const QString file = writeFile("AlbumData.xml", xml);
    const PlistDictionary root = MainModule::loadAlbumDataFile(FolderItem(file));
    ASSERT_FALSE(root.isNil());
    const struct {
        const char* what;
        int album;
        double r;
        std::optional<QString> path;
    } cases[] = {
        {"first", 1, 0.0, "/p/ten.jpg"},
        {"rounds to the nearest", 1, 0.6, "/p/eleven.jpg"},
        {"one photo always the first", 2, 0.99, "/p/eleven.jpg"},
        {"no photos", 3, 0.5, std::nullopt},
        {"a photo without a path", 4, 0.0, std::nullopt},
        {"a key list shorter than its count", 5, 0.9, std::nullopt},
        {"no album", 99, 0.0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RandomThumbnail::photoPath(root, MainModule::albumForAlbumID(root, c.album), c.r), c.path) << c.what;
    // draw always lies in [0, 1).
    for (int n = 0; n < 20; ++n) {
        const double r = RandomThumbnail::draw();
        EXPECT_TRUE(r >= 0.0 && r < 1.0);
    }
}

// Each name's reserved characters and UTF-8 bytes are percent-encoded and a folder ends with "/";
// the home part is encoded the same way, keeping its slashes.
TEST_F(Thumbnails, PercentEncodedPath)
{
    const struct {
        const char* name;
        const char* encoded;
    } cases[] = {
        {"Fun & Games", "Fun%20%26%20Games/"},     {"Trip~2=Best", "Trip%7E2%3DBest/"},     {"a:b@c", "a%3Ab%40c/"},
        {"[draft] 100%", "%5Bdraft%5D%20100%25/"}, {"\xc3\x89t\xc3\xa9", "%C3%89t%C3%A9/"},
    };
    for (const auto& c : cases) {
        const QString folder = makeDir(QString("Pictures/") + QString::fromUtf8(c.name));
        // The home path's own characters are encoded too, slashes kept.
        const QString expected = QString::fromLatin1(QUrl::toPercentEncoding(home() + "/Pictures/", "/")) + c.encoded;
        EXPECT_EQ(window->percentEncodedPath(FolderItem(folder)), expected) << c.name;
    }
    EXPECT_EQ(window->percentEncodedPath(FolderItem(writeFile("a file", {}))).right(9), "/a%20file")
        << "no slash after a file";
}

// Only major versions 4 to 9 have an album script: 4 and 5 have their own, 6 to 9 share the
// version 6 one, and below 4 or 10 and above run nothing.
TEST_F(Thumbnails, AlbumSelectionScripts)
{
    RecordingScriptRunner scripts;
    // Scripts are recorded rather than run; the instance is cleared at the end.
    ScriptRunner::setInstance(&scripts);
    const struct {
        int version;
        const char* script;
    } cases[] = {{0, ""},
                 {2, ""},
                 {3, ""},
                 {4, "SelectDeAlbum4"},
                 {5, "SelectDeAlbum5"},
                 {6, "SelectDeAlbum6"},
                 {7, "SelectDeAlbum6"},
                 {9, "SelectDeAlbum6"},
                 {10, ""}};
    // A two-column tree stands as MainModule::IL, with a named album and one of empty name.
    ListBox3 tree;
    tree.setColumnCount(2);
    tree.AddRow(QStringList{"Summer", "7"});
    tree.AddRow(QStringList{"", "8"});
    MainModule::IL = &tree;
    for (const auto& c : cases) {
        EXPECT_EQ(RunScript::albumScriptFor(c.version), c.script) << c.version;
        scripts.calls.clear();
        window->LDmajorVer = c.version;
        tree.setListIndex(0);
        window->showAlbumInIPhoto(0);
        // Each script runs on a RunScript object; waiting until none is left means the call, if
        // any, was made.
        waitUntil([&] { return window->findChildren<RunScript*>().isEmpty(); });
        ASSERT_EQ(scripts.calls.size(), *c.script ? 1 : 0) << c.version;
        if (*c.script) {
            EXPECT_EQ(scripts.calls[0].script, c.script);
            EXPECT_EQ(scripts.calls[0].values, QVariantList{"Summer"});
        }
    }
    // An empty album name goes through unchanged; no selected row starts nothing.
    scripts.calls.clear();
    window->LDmajorVer = 6;
    tree.setListIndex(1);
    window->showAlbumInIPhoto(1);
    tree.setListIndex(-1);
    // With no row selected nothing starts, so only the empty-named row's call is recorded.
    window->showAlbumInIPhoto(-1);
    waitUntil([&] { return window->findChildren<RunScript*>().isEmpty(); });
    ASSERT_EQ(scripts.calls.size(), 1);
    EXPECT_EQ(scripts.calls[0].values, QVariantList{""});
    EXPECT_TRUE(window->findChildren<RunScript*>().isEmpty()) << "each thread goes once it has run";
    // Clears both globals so no later test reaches this local tree or runner.
    MainModule::IL = nullptr;
    ScriptRunner::setInstance(nullptr);
}
