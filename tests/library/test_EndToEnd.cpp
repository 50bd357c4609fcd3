// From the program's start to its quit, against stub applications in ~/Applications:
// a library is added, selected and launched in iPhoto and then in iMovie, and the
// quit with ResetDefault on gives both the default library back. The domain files
// are read with python3's plistlib; each stub keeps the domain as it read it when
// it started.
#include "ModalCloser.h"
#include "RegistrationFixture.h"
#include "StubBundles.h"
#include "WaitUntil.h"

#include "core/App.h"
#include "core/AppQuit.h"
#include "core/MainModulePrefs.h"
#include "framework/KeyState.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"

#include <QTimer>
#include <QUrl>

using namespace MainModule;

namespace {

class EndToEnd : public RegistrationFixture {
protected:
    void SetUp() override
    {
        RegistrationFixture::SetUp();
        static const bool connected = [] {
            connectQuitSequence(*App());
            return true;
        }();
        (void)connected;
        KeyState::setFake(Qt::NoModifier);
        // Creator codes of this test process alone: the stubs of tests running beside
        // it are not taken for these applications.
        iPhotoCode = uniqueCreatorCode();
        iMovieCode = QStringLiteral("m") + iPhotoCode.mid(1);
        iPhoto = makeStubBundle(home() + "/Applications", {"iPhoto", iPhotoCode, "com.apple.iPhoto"});
        iMovie = makeStubBundle(home() + "/Applications", {"iMovie", iMovieCode, "com.apple.iMovie"});
        defaultLibrary = photoLibrary("Pictures/iPhoto Library");
    }
    void TearDown() override
    {
        killStubs(iPhoto);
        killStubs(iMovie);
        KeyState::setFake(std::nullopt);
        ResetDefault = false;
        RegistrationFixture::TearDown();
    }

    // A library folder as iPhoto 8 leaves it; answers its path.
    QString photoLibrary(const QString& relative) const
    {
        return QFileInfo(writeFile(relative + "/AlbumData.xml",
                                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                   "<key>Application Version</key><string>8.1.2</string></dict></plist>\n"))
            .path();
    }
    static QString iAppsValue(const QString& library)
    {
        return json(QStringList{"file://localhost" + QString::fromUtf8(QUrl::toPercentEncoding(library, "/"))
                                + "/AlbumData.xml"});
    }
    // Runs the event loop with `step` as its first event; 7 when nothing ended it.
    static int runLoop(const std::function<void()>& step)
    {
        QTimer::singleShot(0, App(), step);
        QTimer::singleShot(waitBoundMs, App(), [] { QCoreApplication::exit(7); });
        return QCoreApplication::exec();
    }

    QString iPhotoCode, iMovieCode, iPhoto, iMovie, defaultLibrary;
};

TEST_F(EndToEnd, AddSelectLaunchBothAndQuitBackToTheDefaultLibrary)
{
    {
        const ModalCloser closer; // the first start's sheets
        App()->Open();
    }
    class ListWindow* window = ListWindow();
    ASSERT_TRUE(window->isVisible());
    iPhotoCreatorCode = iPhotoCode;
    iMovieCreatorCode = iMovieCode;
    iPhotoApp = iMovieApp = FolderItem(); // found again by their creator codes

    const QString trip = photoLibrary("Pictures/Summer Trip");
    ASSERT_TRUE(window->AddItem(FolderItem(trip), true));
    ListBox3* list = window->LibraryList();
    ASSERT_GE(list->ListIndex(), 0);
    EXPECT_EQ(list->Cell(list->ListIndex(), 0), "Summer Trip") << "the added library is selected";

    const QString iPhotoDomain = domainFile("com.apple.iPhoto");
    const QString iAppsDomain = domainFile("com.apple.iApps");
    readAtStart(iPhoto, iPhotoDomain);
    window->SelectMB_Action();
    ASSERT_TRUE(waitUntil([&] { return !stubLaunches(iPhoto).isEmpty(); }));
    const QString iPhotoSaw = snapshot(seenAtStart(iPhoto));

    KeyState::setFake(Qt::AltModifier); // the launch button's iMovie
    readAtStart(iMovie, iAppsDomain);
    window->SelectMB_Action();
    KeyState::setFake(Qt::NoModifier);
    ASSERT_TRUE(waitUntil([&] { return !stubLaunches(iMovie).isEmpty(); }));
    const QString iMovieSaw = snapshot(seenAtStart(iMovie));
    const QString afterLaunches = snapshot(iPhotoDomain);

    ResetDefault = true;
    EXPECT_EQ(runLoop([] { App()->FileQuit(); }), 0);

    const QStringList values = plistlib({{iPhotoSaw, "RootDirectory"},
                                         {iMovieSaw, "iPhotoRecentDatabases"},
                                         {afterLaunches, "RootDirectory"},
                                         {iPhotoDomain, "RootDirectory"},
                                         {iAppsDomain, "iPhotoRecentDatabases"}});
    EXPECT_EQ(values.value(0), json(trip)) << "iPhoto started on the library";
    EXPECT_EQ(values.value(1), iAppsValue(trip)) << "iMovie started on the library";
    EXPECT_EQ(values.value(2), json(trip)) << "iMovie's launch left iPhoto's library alone";
    EXPECT_EQ(values.value(3), json(defaultLibrary)) << "iPhoto's default library after the quit";
    EXPECT_EQ(values.value(4), iAppsValue(defaultLibrary)) << "iMovie's default library after the quit";
    EXPECT_EQ(stubLaunches(iPhoto).size(), 1) << "iPhoto started once";
    EXPECT_EQ(stubLaunches(iMovie).size(), 1) << "iMovie started once";
}

} // namespace
