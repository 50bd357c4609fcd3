// The library items of the status menu, built from a list folder in a private home.
#include "TestDir.h"
#include "TestHome.h"
#include "companions/menu/LibraryMenu.h"
#include "companions/menu/MenuPictures.h"
#include "framework/FileName.h"
#include "framework/ResourceFork.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace LibraryMenu;

namespace {

// Fixture with an empty list folder in a private home, plus Inputs pointing at it. titles() and
// only() call build(in) each time, so each check sees the folder and in as they are at that
// moment.
class LibraryMenuTest : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        list = makeDir("Library/Preferences/Shelvana/SVList");
        in.listFolder = list;
        in.defaultLibrary = home() + "/Pictures/iPhoto Library";
        in.resources = "/bundle/Resources";
        // The real alias resolution and password reading are used, so entries are links on disk
        // and records are real resources.
        in.resolve = &resolveAliasForPath;
        in.password = &LibraryPassword::read;
    }

    // A library folder under ~/Libraries with an entry (a link) in the list folder.
    QString entry(const QString& relative, const QString& library)
    {
        // An absolute library path is linked as given. A relative name gets a new folder under
        // ~/Libraries.
        const QString target = library.startsWith('/') ? library : makeDir("Libraries/" + library);
        // Creates the parent folders for nested entry names such as "Trips/Hawaii".
        QDir().mkpath(QFileInfo(list + "/" + relative).path());
        EXPECT_TRUE(QFile::link(target, list + "/" + relative)) << qPrintable(relative);
        return target;
    }
    void protect(const QString& relative, const QByteArray& record = "02$argon2id$x")
    {
        // The record goes into the entry's resource fork as type "ShvK", id 1500. Tests then see
        // the entry through password.isProtected().
        ASSERT_TRUE(ResourceFork(list + "/" + relative).addResource(record, "ShvK", 1500));
    }

    QStringList titles() const
    {
        QStringList t;
        for (const Item& item : build(in))
            t << item.title;
        // Sorted so the comparison does not depend on the order build() returns.
        t.sort();
        return t;
    }
    Item only(const QString& title) const
    {
        for (const Item& item : build(in)) {
            if (item.title == title)
                return item;
        }
        // ADD_FAILURE rather than an assertion lets the helper return an empty Item while the test
        // goes on.
        ADD_FAILURE() << "no item " << qPrintable(title);
        return {};
    }

    QString list;
    Inputs in;
};

// A real folder in the list folder ("Trips") is walked into, but linked folders ("Linked", "Loop")
// give one item each. Their contents, including the back link that forms a cycle, are not listed.
// TB_ thumbnails, .plist and ._ sidecars give no items.
TEST_F(LibraryMenuTest, ItemsOfTheListFolder)
{
    entry("Trip", "Trip");
    entry("Trips/Hawaii", "Hawaii");
    makeDir("Other/inner");
    entry("Linked", home() + "/Other");
    QFile::link(home() + "/Other", home() + "/Other/inner/back");
    entry("Loop", list); // a link back to the list folder
    writeFile("Library/Preferences/Shelvana/SVList/TB_Trip.jpg", "jpeg");
    writeFile("Library/Preferences/Shelvana/SVList/Trip.plist", "plist");
    writeFile("Library/Preferences/Shelvana/SVList/._Trip", "sidecar");
    QFile::link(home() + "/Libraries/Gone", list + "/Gone"); // its library was never there
    entry("iPhoto", makeDir("Pictures/iPhoto Library"));

    EXPECT_EQ(titles(),
              (QStringList{"Gone (not found)", "Linked", "Loop", "Trip", "Trips/Hawaii", "iPhoto (Default Library)"}));
    // A dangling link gets " (not found)" appended. It is Unresolved but keeps its alias path.
    const Item gone = only("Gone (not found)");
    EXPECT_EQ(gone.tag, Unresolved);
    EXPECT_EQ(gone.style, Style::NotFound);
    EXPECT_EQ(gone.alias, list + "/Gone");
    // An entry resolving to in.defaultLibrary gets the "(Default Library)" suffix and its own
    // style.
    const Item defaultLibrary = only("iPhoto (Default Library)");
    EXPECT_EQ(defaultLibrary.tag, ResolvedLibrary);
    EXPECT_EQ(defaultLibrary.style, Style::DefaultLibrary);
    EXPECT_EQ(only("Trips/Hawaii").style, Style::Menu);
}

// A name that is not UTF-8 is shown with its bad bytes escaped, and its entry and
// thumbnail are found by the name's own bytes.
TEST_F(LibraryMenuTest, NamesThatAreNotUtf8)
{
    const QString library = makeDir("Libraries/Odd");
    // These bytes are not valid UTF-8, so the name is made with POSIX calls on raw bytes.
    const QByteArray name = "Bad\xFF\xFEName";
    const QString decoded = FileName::decode(name);
    const QByteArray folder = QFile::encodeName(list) + "/";
    ASSERT_EQ(::symlink(QFile::encodeName(library).constData(), (folder + name).constData()), 0);
    // The thumbnail is created under a plain name, then renamed with ::rename to the raw-byte
    // name.
    QFile thumbnail(QString::fromLatin1(folder + "TB_Plain.jpg"));
    ASSERT_TRUE(thumbnail.open(QIODevice::WriteOnly));
    thumbnail.close();
    ASSERT_EQ(::rename((folder + "TB_Plain.jpg").constData(), (folder + "TB_" + name + ".jpg").constData()), 0);
    in.showThumbnails = true;

    // The title shows each bad byte as the four characters \xHH.
    const Item odd = only("Bad\\xFF\\xFEName");
    EXPECT_EQ(odd.tag, ResolvedLibrary);
    // The alias and thumbnail paths use FileName::decode's form of the name. Reading and
    // protecting through that QString must reach the raw-byte file.
    EXPECT_EQ(odd.alias, list + "/" + decoded);
    EXPECT_EQ(odd.thumbnailFile, list + "/TB_" + decoded + ".jpg");
    protect(decoded);
    EXPECT_TRUE(only("Bad\\xFF\\xFEName").password.isProtected());
    const LibraryEntryFile read = LibraryEntryFile::read(odd.alias);
    EXPECT_EQ(read.target, library);
    EXPECT_TRUE(read.password.isProtected());
    // The temporary home's clean-up cannot name them.
    for (const QByteArray& file : {name, "._" + name, "TB_" + name + ".jpg"})
        ::unlink((folder + file).constData());
}

// The cases run in order on the same folder, and each builds on what the last left.
TEST_F(LibraryMenuTest, NoLibrariesGiveTheEmptyListItem)
{
    const struct {
        const char* what;
        std::function<void()> prepare;
    } cases[] = {
        {"empty folder", [] {}},
        {"only companion files", [this] { writeFile("Library/Preferences/Shelvana/SVList/TB_A.jpg", "x"); }},
        {"unreadable folder", [this] { QFile::setPermissions(list, {}); }},
        {"no folder",
         [this] {
             // The previous case removed all permissions, so they are restored before the folder
             // can be deleted.
             QFile::setPermissions(list, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
             QDir(list).removeRecursively();
         }},
    };
    for (const auto& c : cases) {
        c.prepare();
        const QList<Item> items = build(in);
        // Whatever the cause, one placeholder item results, titled emptyListTitle, Unresolved,
        // with no alias.
        ASSERT_EQ(items.size(), 1) << c.what;
        EXPECT_EQ(items[0].title, emptyListTitle) << c.what;
        EXPECT_EQ(items[0].tag, Unresolved) << c.what;
        EXPECT_TRUE(items[0].alias.isEmpty()) << c.what;
    }
}

TEST_F(LibraryMenuTest, PadlocksAndMarkers)
{
    using P = Picture;
    const QString a = entry("A", "A");
    const QString b = entry("B", "B");
    // The library is removed after linking, so "Gone" is a dangling, protected entry.
    entry("Gone", home() + "/Libraries/Gone");
    QDir(home() + "/Libraries/Gone").removeRecursively();
    protect("A");
    protect("Gone");
    const struct {
        const char* what;
        QString iPhoto, iApps, aperture, registerOnQuit;
        bool running;
        // Picture lists are in order: padlock first, then RegisterOnQuit, IApps, Aperture, IPhoto.
        // The expectations show the padlock opens only when iPhoto runs with that library. The
        // iPhoto marker shows even when iPhoto is not running.
        QList<P> a, b, gone; // gone: its markers
    } cases[] = {
        {"nothing current", "", "", "", "", false, {P::LockedPadlock}, {}, {}},
        {"all four on A, iPhoto not running",
         a,
         a,
         a,
         a,
         false,
         {P::LockedPadlock, P::RegisterOnQuit, P::IApps, P::Aperture, P::IPhoto},
         {},
         {}},
        {"iPhoto runs with A", a, "", "", "", true, {P::UnlockedPadlock, P::IPhoto}, {}, {}},
        {"iPhoto runs with B", b, "", "", "", true, {P::LockedPadlock}, {P::IPhoto}, {}},
        {"one marker missing from the row",
         b,
         b,
         "",
         b,
         false,
         {P::LockedPadlock},
         {P::RegisterOnQuit, P::IApps, P::IPhoto},
         {}},
        {"a current library that is gone", home() + "/Libraries/Gone", "", "", "", true, {P::LockedPadlock}, {}, {}},
        {"no current library anywhere, iPhoto running", "", "", "", "", true, {P::LockedPadlock}, {}, {}},
    };
    // Every field of in used here is set in each case, so no case inherits another's current
    // libraries.
    for (const auto& c : cases) {
        in.iPhotoLibrary = c.iPhoto;
        in.iAppsLibrary = c.iApps;
        in.apertureLibrary = c.aperture;
        in.registerOnQuitLibrary = c.registerOnQuit;
        in.iPhotoRunning = c.running;
        EXPECT_EQ(only("A").pictures, c.a) << c.what;
        EXPECT_EQ(only("B").pictures, c.b) << c.what;
        // A library that is not found is no application's current library, whatever
        // is current; its entry's record still shows it protected.
        EXPECT_EQ(only("Gone (not found)").pictures, QList<P>{P::LockedPadlock} + c.gone) << c.what;
    }
    EXPECT_TRUE(only("A").password.isProtected());
    EXPECT_FALSE(only("B").password.isProtected());
}

TEST_F(LibraryMenuTest, OneGapBeforeThePictures)
{
    // Aggregate order: title, tag, style, then four empty members.
    Item item{"Trip", ResolvedLibrary, Style::Menu, {}, {}, {}, {}};
    EXPECT_EQ(shownTitle(item), "Trip");
    item.pictures = {Picture::LockedPadlock, Picture::RegisterOnQuit, Picture::IPhoto};
    // Three pictures still add one gap of four blanks, not one per picture.
    EXPECT_EQ(shownTitle(item), "Trip    ");
}

TEST_F(LibraryMenuTest, ThumbnailFiles)
{
    entry("Open", "Open");
    entry("Locked", "Locked");
    entry("Trips/Plain", "Plain");
    protect("Locked");
    writeFile("Library/Preferences/Shelvana/SVList/TB_Open.jpg", "jpeg");
    writeFile("Library/Preferences/Shelvana/SVList/TB_Locked.jpg", "jpeg");
    writeFile("Library/Preferences/Shelvana/SVList/TB_Trips/Plain.jpg", "jpeg");
    // Thumbnails are named after the entry's relative path ("TB_Trips/Plain.jpg"), so a file named
    // after the last component is ignored.
    writeFile("Library/Preferences/Shelvana/SVList/TB_Plain.jpg", "jpeg"); // not the entry's: its name differs

    // showThumbnails starts false in Inputs, giving no thumbnail file at all.
    EXPECT_TRUE(only("Open").thumbnailFile.isEmpty()) << "thumbnails off";
    in.showThumbnails = true;
    EXPECT_EQ(only("Open").thumbnailFile, list + "/TB_Open.jpg");
    // A protected entry shows the resource's lock picture instead of its own thumbnail.
    EXPECT_EQ(only("Locked").thumbnailFile, "/bundle/Resources/BIgLock64x64.png");
    EXPECT_EQ(only("Trips/Plain").thumbnailFile, list + "/TB_Trips/Plain.jpg");
    QFile::remove(list + "/TB_Trips/Plain.jpg");
    // Without its own thumbnail, an entry falls back to the library icon in resources.
    EXPECT_EQ(only("Trips/Plain").thumbnailFile, "/bundle/Resources/iPhoto7LibraryIcon.png");
    // Open in iPhoto now: its own picture instead of the big lock.
    in.iPhotoRunning = true;
    in.iPhotoLibrary = home() + "/Libraries/Locked";
    EXPECT_EQ(only("Locked").thumbnailFile, list + "/TB_Locked.jpg");
}

// The frame is 1.5 times the height wide. Square 100x100 at 36 becomes 36x36 in a 54x36 frame,
// with 9 transparent columns each side, so columns 9..44. Tall 50x100 at 40 becomes 20x40 centred
// in 60, so columns 20..39.
TEST(FramedThumb, ScaledToTheHeightAndCentredInAFrame)
{
    const struct {
        const char* what;
        QSize source;
        int h;
        QSize size;
        int left, right;  // first and last column of the drawn picture
        bool sidesFramed; // a cut picture's sides (and their frame) lie outside
    } cases[] = {
        {"square at 36", {100, 100}, 36, {54, 36}, 9, 44, true},
        {"3:2 fills the width", {150, 100}, 36, {54, 36}, 0, 53, true},
        {"wider than 3:2 is cut", {300, 100}, 36, {54, 36}, 0, 53, false},
        {"tall", {50, 100}, 40, {60, 40}, 20, 39, true},
    };
    // The grey frame colour every framed picture is checked against.
    const QRgb frame = QColor::fromRgbF(0.7, 0.7, 0.7).rgba();
    for (const auto& c : cases) {
        QImage source(c.source, QImage::Format_RGB32);
        source.fill(Qt::red);
        const QImage framed = MenuPictures::framedThumb(source, c.h);
        ASSERT_EQ(framed.size(), c.size) << c.what;
        const int mid = c.h / 2;
        // A picture wider than 3:2 is cut, so red reaches the outer columns and no side frame
        // shows.
        const QRgb side = c.sidesFramed ? frame : qRgb(255, 0, 0);
        EXPECT_EQ(framed.pixel(c.left, mid), side) << c.what;
        EXPECT_EQ(framed.pixel(c.right, mid), side) << c.what;
        // The top row above the picture's middle column is frame.
        EXPECT_EQ(framed.pixel((c.left + c.right) / 2, 0), frame) << c.what;
        EXPECT_EQ(framed.pixel((c.left + c.right) / 2, mid), qRgb(255, 0, 0)) << c.what;
        // Left of the picture lies transparent padding.
        if (c.left > 0) {
            EXPECT_EQ(framed.pixelColor(c.left - 1, mid).alpha(), 0) << c.what;
        }
    }
    // A null source or a zero height gives a null result rather than an empty frame.
    EXPECT_TRUE(MenuPictures::framedThumb(QImage(), 36).isNull());
    EXPECT_TRUE(MenuPictures::framedThumb(QImage(10, 10, QImage::Format_RGB32), 0).isNull());
}

TEST(FramedThumb, UnreadablePicturesGiveNone)
{
    TestDir dir;
    QFile bad(dir.path() + "/TB_x.jpg");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    // Text that is no picture and a missing file both load to nothing, and framing nothing gives a
    // null image.
    for (const QString& file : {bad.fileName(), dir.path() + "/missing.jpg"})
        EXPECT_TRUE(MenuPictures::framedThumb(MenuPictures::load(file, 36), 36).isNull()) << qPrintable(file);
}

} // namespace
