// ShvLauncher as a program, in a bundle made by the main program's launcher
// creation, with a stub iPhoto.
#include "CompanionFixture.h"
#include "StubBundles.h"
#include "companions/core/AppControl.h"
#include "companions/core/CurrentLibraries.h"
#include "core/App.h"
#include "formats/DesktopEntry.h"
#include "library/LibraryLauncher.h"
#include "locking/PasswordRecord.h"
#include "platform/BundleEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QtEndian>

namespace {

// Each test gets a stub iPhoto, a library folder Pictures/Trip with its entry, a JPEG thumbnail in
// the home folder, and the current library set to "/old". That value shows whether a launcher
// switched libraries.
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
    QString makeLauncher(const QString& thumbnail = {}, const QString& folder = "Launchers",
                         const QString& name = "Trip")
    {
        // Any earlier bundle and its desktop entry are deleted first, so tests that loop can build
        // the same launcher again.
        const FolderItem destination = FolderItem(makeDir(folder)).child(name + ".app");
        if (destination.exists())
            destination.remove();
        QFile::remove(BundleEntry::pathFor(destination.posixPath()));
        // The template, the library entry and an optional picture; without a thumbnail an empty
        // FolderItem is passed, and the launcher keeps the template's icon.
        const auto made = LibraryLauncher::make({FolderItem(QStringLiteral(SHV_LAUNCHER_TEMPLATE)), FolderItem(entry),
                                                 thumbnail.isEmpty() ? FolderItem() : FolderItem(thumbnail)},
                                                destination);
        EXPECT_TRUE(made);
        // The new bundle's path, or an empty string when make failed, which is already recorded as
        // a test failure.
        return made ? made->launcher.posixPath() : QString();
    }

    // Runs the launcher to its end; its standard error.
    QString run(const QString& launcher, const QStringList& files = {}, int limitMs = waitBoundMs)
    {
        QProcess process;
        // Starts the executable inside the bundle, as Finder would. The given files become its
        // arguments.
        process.start(launcher + "/Contents/MacOS/ShvLauncher", files);
        EXPECT_TRUE(process.waitForFinished(limitMs)) << "the launcher did not quit";
        // A launcher still running after the limit is killed so the test cannot hang; the
        // exit-code check below then fails too.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
        EXPECT_EQ(process.exitCode(), 0);
        return QString::fromUtf8(process.readAllStandardError());
    }

    QString libraryPath, entry, picture;
};

// Runs a program to its end; its exit code, its output after it.
std::pair<int, QString> runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Standard error is merged in so complaints from tools such as desktop-file-validate show up
    // in the output.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(waitBoundMs))
        process.kill();
    // A crash or a kill after the time bound gives -1, so it never counts as a zero exit code.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QByteArray> elementTypes(const QString& icns)
{
    QFile file(icns);
    QList<QByteArray> types;
    if (!file.open(QIODevice::ReadOnly))
        return types;
    const QByteArray bytes = file.readAll();
    // A lighter walk than a full parse: it skips the 8-byte header, checks only the element types,
    // and stops when fewer than 8 bytes remain.
    for (qsizetype at = 8; at + 8 <= bytes.size();) {
        types << bytes.mid(at, 4);
        at += qFromBigEndian<quint32>(bytes.constData() + at + 4);
    }
    return types;
}

// The expected element order, shared by the tests that check a freshly made icon.
const QList<QByteArray> eightElements{"ic09", "ic08", "it32", "t8mk", "il32", "l8mk", "is32", "s8mk"};

} // namespace

// The first run of a launcher built in thumbnail mode only makes its icon, whatever
// the password; the next run opens the library.
TEST_F(LauncherProcess, IconRunThenLaunch)
{
    // The same steps run with and without a password. Each pass first resets the stubs, the launch
    // log and the current library.
    for (bool isProtected : {false, true}) {
        SCOPED_TRACE(isProtected ? "protected" : "no password");
        killStubs(iPhoto);
        QFile::remove(iPhoto + "/Contents/Resources/launches.log");
        setRootDirectory("/old");
        if (isProtected)
            protect(entry, PasswordRecord::make("Secret").toLatin1());
        // Giving the picture a Mac type makes a sidecar file go with it, which the first run must
        // remove along with the picture.
        ASSERT_TRUE(FolderItem(picture).setMacType("JPEG")) << "a picture with a sidecar";
        const QString launcher = makeLauncher(isProtected ? QStringLiteral(SHV_LOCKED_PICTURE) : picture);
        const QString resources = launcher + "/Contents/Resources";
        ASSERT_TRUE(QFile::exists(resources + "/thumbIcon.jpg"));
        // Backdating the bundle by an hour lets the test see that the run touched it, since the
        // new time must be more than 60 s later.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-3600);
        ASSERT_TRUE(FolderItem(launcher).setModificationDate(before));

        // The first run only turns the thumbnail into the icon. The thumbnail is gone afterwards,
        // iPhoto is not started, and the library stays "/old".
        run(launcher);
        EXPECT_EQ(elementTypes(resources + "/ShvLauncher.icns"), eightElements);
        EXPECT_EQ(QImage(resources + "/ShvLauncher.png").size(), QSize(512, 512));
        EXPECT_NE(bytesOf(resources + "/ShvLauncher.png"), bytesOf(SHV_LAUNCHER_RESOURCES "/ShvLauncher.png"))
            << "the picture's own icon";
        EXPECT_FALSE(QFile::exists(resources + "/._thumbIcon.jpg")) << "the picture goes with its sidecar";
        EXPECT_FALSE(QImageReader(resources + "/ShvLauncher.icns", "icns").read().isNull()) << "Qt reads the icon";
        EXPECT_FALSE(QFile::exists(resources + "/thumbIcon.jpg"));
        EXPECT_GT(QFileInfo(launcher).lastModified(), before.addSecs(60)) << "the bundle was touched";
        EXPECT_EQ(iPhotoLaunches(), 0);
        EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), "/old");

        // Only the unprotected launcher gets a second run; a protected one would wait for its
        // password, as the next test shows.
        if (!isProtected) {
            run(launcher);
            EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), libraryPath);
            // The launch is seen only through the stub's log, which may lag behind the launcher's
            // exit.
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
    // The process must stay alive for the whole 1.5 s, not just at one check.
    EXPECT_TRUE(holdsFor(1500, [&] { return process.state() != QProcess::NotRunning; }))
        << "the launcher stays for its window";
    EXPECT_EQ(iPhotoLaunches(), 0);
    EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), "/old");
    process.kill();
    process.waitForFinished();
}

TEST_F(LauncherProcess, SwitchesARunningIPhotoToItsLibrary)
{
    const QString launcher = makeLauncher();
    // The running stub takes 300 ms to quit. The launcher must ask it once, switch the library and
    // start it again, so two launches are counted.
    setStubQuitDelay(iPhoto, 300);
    ASSERT_TRUE(startStub(iPhoto, {}));
    setRootDirectory(home() + "/Pictures");
    run(launcher);
    EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), libraryPath);
    EXPECT_EQ(stubQuitRequests(iPhoto), 1);
    EXPECT_TRUE(waitUntil([&] { return iPhotoLaunches() == 2 && AppControl::isAppRunning(iPhotoName); }));
    for (const char* icon : {"ShvLauncher.icns", "ShvLauncher.png"}) {
        EXPECT_EQ(bytesOf(launcher + "/Contents/Resources/" + icon), bytesOf(SHV_LAUNCHER_RESOURCES "/" + QString(icon)))
            << icon << ": list mode keeps the template's icon";
    }
    // Checks that the template's icons exist and are well formed, so the equality above cannot
    // pass between two empty files.
    EXPECT_FALSE(bytesOf(SHV_LAUNCHER_RESOURCES "/ShvLauncher.png").isEmpty());
    EXPECT_EQ(elementTypes(SHV_LAUNCHER_RESOURCES "/ShvLauncher.icns"), eightElements);
}

TEST_F(LauncherProcess, DroppedFiles)
{
    const QString launcher = makeLauncher();
    const QString resources = launcher + "/Contents/Resources";
    const QString text = writeFile("notes.txt", "no picture");

    const QByteArray defaultIcon = bytesOf(resources + "/ShvLauncher.icns");
    // The text file comes first and fails with the logged message. The test expects the icon to
    // stay unchanged even though the picture follows it.
    const QString log = run(launcher, {text, picture});
    EXPECT_TRUE(log.contains("Could not create icon image from: " + text)) << qPrintable(log);
    EXPECT_EQ(bytesOf(resources + "/ShvLauncher.icns"), defaultIcon);
    EXPECT_EQ(iPhotoLaunches(), 0) << "files given: the library is not opened";
    EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), "/old");

    // With the picture first, the icon is rebuilt. In neither run is the library opened.
    run(launcher, {picture, text});
    EXPECT_EQ(elementTypes(resources + "/ShvLauncher.icns"), eightElements);
    EXPECT_NE(bytesOf(resources + "/ShvLauncher.png"), bytesOf(SHV_LAUNCHER_RESOURCES "/ShvLauncher.png"));
    EXPECT_EQ(iPhotoLaunches(), 0);
    EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), "/old");
}

// An iPhoto that will not quit: the launcher gives up after its wait and leaves
// everything as it was.
TEST_F(LauncherProcess, AnIPhotoThatRefusesToQuit)
{
    const QString launcher = makeLauncher();
    // A delay of -1 makes the stub never quit. The run limit adds the launcher's own quit wait, so
    // the launcher can give up on its own before being killed.
    setStubQuitDelay(iPhoto, -1);
    ASSERT_TRUE(startStub(iPhoto, {}));
    setRootDirectory(home() + "/Pictures");
    run(launcher, {}, AppControl::quitWaitLimitMs + waitBoundMs);
    EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), home() + "/Pictures");
    // Only the stub's own start is counted; no relaunch followed.
    EXPECT_EQ(iPhotoLaunches(), 1);
    EXPECT_TRUE(AppControl::isAppRunning(iPhotoName));
}

// The desktop entry beside a launcher, as a file manager reads and starts it, for
// paths with the characters an Exec line must quote.
TEST_F(LauncherProcess, TheDesktopEntryStartsTheLauncher)
{
    // Folder and file names with quotes, $, backticks, a backslash, % and non-ASCII text, all of
    // which the Exec line must survive.
    const struct {
        const char* folder;
        const char* name;
    } cases[] = {
        {"Launchers", "Trip"},
        {"My Launchers/it's \"quoted\"", "Trip $HOME `id`"},
        {"back\\slash/100% %F", "Fotos aus Köln 日本"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        killStubs(iPhoto);
        QFile::remove(iPhoto + "/Contents/Resources/launches.log");
        setRootDirectory("/old");
        const QString launcher = makeLauncher({}, QString::fromUtf8(c.folder), QString::fromUtf8(c.name));
        const QString entryFile = BundleEntry::pathFor(launcher);
        EXPECT_EQ(QFileInfo(entryFile).fileName(), QString::fromUtf8(c.name) + ".desktop");
        const auto [valid, complaints] = runTool("desktop-file-validate", {entryFile});
        EXPECT_EQ(valid, 0) << qPrintable(complaints);
        const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                            | QFileDevice::ExeOther;
        // Mask 0x7077 keeps the owner, group and other bits of Qt's permissions and drops the
        // current-user bits.
        EXPECT_EQ(QFileInfo(entryFile).permissions() & 0x7077, mode) << "mode 0755";

        const QString text = QString::fromUtf8(bytesOf(entryFile));
        EXPECT_EQ(DesktopEntry::value(text, "Type"), "Application");
        EXPECT_EQ(DesktopEntry::value(text, "Name"), QString::fromUtf8(c.name));
        // GLib-based file managers accept no '%' in the program's path: env is the program then.
        const QString program = launcher + "/Contents/MacOS/ShvLauncher";
        // When the path holds '%', env is expected as the program, with the launcher path as its
        // first argument.
        const QStringList exec = program.contains('%') ? QStringList{"env", program, "%F"} : QStringList{program, "%F"};
        EXPECT_EQ(DesktopEntry::execArguments(DesktopEntry::value(text, "Exec")), exec);
        EXPECT_EQ(DesktopEntry::value(text, "Icon"), launcher + "/Contents/Resources/ShvLauncher.png");
        EXPECT_TRUE(QFile::exists(DesktopEntry::value(text, "Icon")));
        EXPECT_EQ(DesktopEntry::value(text, "Terminal"), "false");
        EXPECT_EQ(DesktopEntry::value(text, "StartupNotify"), "false");
        EXPECT_FALSE(text.contains("MimeType"));

        // gio starts the entry the way a file manager would, so quoting errors show up as a failed
        // or wrong launch.
        const auto [started, output] = runTool("gio", {"launch", entryFile});
        EXPECT_EQ(started, 0) << qPrintable(output);
        EXPECT_TRUE(waitUntil([&] { return iPhotoLaunches() == 1; })) << "the launcher opened its library";
        EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), libraryPath);
    }
}

// A picture dropped on the entry reaches the launcher, which makes it the icon.
TEST_F(LauncherProcess, APictureDroppedOnTheEntry)
{
    // The '%' in the name makes the Exec line take its env form.
    const QString launcher = makeLauncher({}, "Launchers", "Trip 50%");
    const QString resources = launcher + "/Contents/Resources";
    const QByteArray icns = bytesOf(resources + "/ShvLauncher.icns"), png = bytesOf(resources + "/ShvLauncher.png");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-3600);
    const QString entryFile = BundleEntry::pathFor(launcher);
    // Backdating the entry lets the test see that it was touched after the picture was taken.
    ASSERT_TRUE(FolderItem(entryFile).setModificationDate(before));

    // The picture after the entry is passed to the launcher through %F.
    const auto [started, output] = runTool("gio", {"launch", entryFile, picture});
    EXPECT_EQ(started, 0) << qPrintable(output);
    // gio returns before the launcher finishes, so the new icon files are awaited.
    EXPECT_TRUE(waitUntil([&] { return bytesOf(resources + "/ShvLauncher.png") != png; }));
    EXPECT_TRUE(waitUntil([&] { return bytesOf(resources + "/ShvLauncher.icns") != icns; }));
    EXPECT_TRUE(waitUntil([&] { return QFileInfo(entryFile).lastModified() > before.addSecs(60); }))
        << "the entry was touched, so file managers show the new icon";
    EXPECT_EQ(iPhotoLaunches(), 0);
}
