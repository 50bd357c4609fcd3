// ShvLauncher as a program, in a bundle made by the main program's launcher
// creation, with a stub iPhoto.
#include "CompanionFixture.h"
#include "StubBundles.h"
#include "companions/core/AppControl.h"
#include "companions/core/CurrentLibraries.h"
#include "core/App.h"
#include "library/LibraryLauncher.h"
#include "locking/PasswordRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QtEndian>

namespace {

class LauncherProcess : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        makeIPhoto();
        libraryPath = makeDir("Pictures/Trip");
        entry = library("Pictures/Trip", "Trip");
        picture = home() + "/thumb.jpg";
        QImage thumb(120, 90, QImage::Format_RGB32);
        thumb.fill(QColor(200, 120, 40));
        thumb.save(picture, "JPG");
        setRootDirectory("/old");
    }

    // Builds the launcher the way Shelvana does; with a picture, in thumbnail mode.
    QString makeLauncher(const QString& thumbnail = {})
    {
        const FolderItem destination = FolderItem(makeDir("Launchers")).child("Trip.app");
        if (destination.exists())
            destination.remove();
        const auto made = LibraryLauncher::make(
            {FolderItem(QStringLiteral(SHV_LAUNCHER_TEMPLATE)), FolderItem(entry),
             thumbnail.isEmpty() ? FolderItem() : FolderItem(thumbnail)},
            destination);
        EXPECT_TRUE(made);
        return made ? made->launcher.posixPath() : QString();
    }

    // Runs the launcher to its end; its standard error.
    QString run(const QString& launcher, const QStringList& files = {}, int limitMs = 20'000)
    {
        QProcess process;
        process.start(launcher + "/Contents/MacOS/ShvLauncher", files);
        EXPECT_TRUE(process.waitForFinished(limitMs)) << "the launcher did not quit";
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
        EXPECT_EQ(process.exitCode(), 0);
        return QString::fromUtf8(process.readAllStandardError());
    }

    QString libraryPath, entry, picture;
};

QList<QByteArray> elementTypes(const QString& icns)
{
    QFile file(icns);
    QList<QByteArray> types;
    if (!file.open(QIODevice::ReadOnly))
        return types;
    const QByteArray bytes = file.readAll();
    for (qsizetype at = 8; at + 8 <= bytes.size();) {
        types << bytes.mid(at, 4);
        at += qFromBigEndian<quint32>(bytes.constData() + at + 4);
    }
    return types;
}

const QList<QByteArray> eightElements{"ic09", "ic08", "it32", "t8mk", "il32", "l8mk", "is32", "s8mk"};

} // namespace

// The first run of a launcher built in thumbnail mode only makes its icon, whatever
// the password; the next run opens the library.
TEST_F(LauncherProcess, IconRunThenLaunch)
{
    for (bool isProtected : {false, true}) {
        SCOPED_TRACE(isProtected ? "protected" : "no password");
        killStubs(iPhoto);
        QFile::remove(iPhoto + "/Contents/Resources/launches.log");
        setRootDirectory("/old");
        if (isProtected)
            protect(entry, PasswordRecord::make("Secret").toLatin1());
        const QString launcher =
            makeLauncher(isProtected ? QStringLiteral(SHV_LOCKED_PICTURE) : picture);
        const QString resources = launcher + "/Contents/Resources";
        ASSERT_TRUE(QFile::exists(resources + "/thumbIcon.jpg"));
        const QDateTime before = QDateTime::currentDateTime().addSecs(-3600);
        ASSERT_TRUE(FolderItem(launcher).setModificationDate(before));

        run(launcher);
        EXPECT_EQ(elementTypes(resources + "/ShvLauncher.icns"), eightElements);
        EXPECT_FALSE(QImageReader(resources + "/ShvLauncher.icns", "icns").read().isNull()) << "Qt reads the icon";
        EXPECT_FALSE(QFile::exists(resources + "/thumbIcon.jpg"));
        EXPECT_GT(QFileInfo(launcher).lastModified(), before.addSecs(60)) << "the bundle was touched";
        EXPECT_EQ(iPhotoLaunches(), 0);
        EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), "/old");

        if (!isProtected) {
            run(launcher);
            EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), libraryPath);
            EXPECT_TRUE(waitUntil([&] { return iPhotoLaunches() == 1; }));
        }
    }
}

// A protected library's launcher waits in its password window; nothing is opened.
TEST_F(LauncherProcess, AProtectedLauncherWaitsForItsPassword)
{
    protect(entry, PasswordRecord::make("Secret").toLatin1());
    const QString launcher = makeLauncher();
    QProcess process;
    process.start(launcher + "/Contents/MacOS/ShvLauncher");
    ASSERT_TRUE(process.waitForStarted());
    EXPECT_FALSE(process.waitForFinished(1500)) << "the launcher stays for its window";
    EXPECT_EQ(iPhotoLaunches(), 0);
    EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), "/old");
    process.kill();
    process.waitForFinished();
}

TEST_F(LauncherProcess, SwitchesARunningIPhotoToItsLibrary)
{
    const QString launcher = makeLauncher();
    setStubQuitDelay(iPhoto, 300);
    ASSERT_TRUE(startStub(iPhoto, {}));
    setRootDirectory(home() + "/Pictures");
    run(launcher);
    EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), libraryPath);
    EXPECT_EQ(stubQuitRequests(iPhoto), 1);
    EXPECT_TRUE(waitUntil([&] { return iPhotoLaunches() == 2 && AppControl::isAppRunning(iPhotoName); }));
    EXPECT_FALSE(QFile::exists(launcher + "/Contents/Resources/ShvLauncher.icns")) << "list mode makes no icon";
}

TEST_F(LauncherProcess, DroppedFiles)
{
    const QString launcher = makeLauncher();
    const QString resources = launcher + "/Contents/Resources";
    const QString text = writeFile("notes.txt", "no picture");

    const QString log = run(launcher, {text, picture});
    EXPECT_TRUE(log.contains("Could not create icon image from: " + text)) << qPrintable(log);
    EXPECT_FALSE(QFile::exists(resources + "/ShvLauncher.icns"));
    EXPECT_EQ(iPhotoLaunches(), 0) << "files given: the library is not opened";
    EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), "/old");

    run(launcher, {picture, text});
    EXPECT_EQ(elementTypes(resources + "/ShvLauncher.icns"), eightElements);
    EXPECT_EQ(iPhotoLaunches(), 0);
    EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), "/old");
}

// An iPhoto that will not quit: the launcher gives up after its wait and leaves
// everything as it was.
TEST_F(LauncherProcess, AnIPhotoThatRefusesToQuit)
{
    const QString launcher = makeLauncher();
    setStubQuitDelay(iPhoto, -1);
    ASSERT_TRUE(startStub(iPhoto, {}));
    setRootDirectory(home() + "/Pictures");
    run(launcher, {}, AppControl::quitWaitLimitMs + 20'000);
    EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), home() + "/Pictures");
    EXPECT_EQ(iPhotoLaunches(), 1);
    EXPECT_TRUE(AppControl::isAppRunning(iPhotoName));
}
