// Not a test: shows the main window's library sheets and dialogs the way its
// operations bring them up, the list with the markers of the libraries that iPhoto,
// the iApps and Aperture use and of the register-on-quit library, and the launch
// button with iPhoto running and with Aperture's icon, and saves a picture of the
// screen for each into the folder given (run it on a display, e.g. under Xvfb with
// QT_QPA_PLATFORM=xcb).
#include "ScreenPictures.h"
#include "StubBundles.h"
#include "TestMain.h"

#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/Menu.h"
#include "core/QuitRegistration.h"
#include "framework/Beep.h"
#include "framework/KeyState.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "mainwindow/MetalButton.h"
#include "platform/Bundle.h"

#include <QApplication>
#include <QDir>

namespace {

QString outFolder;

void snap(const QString& name)
{
    ScreenPictures::snap(outFolder, name);
}

void snapNextDialog(const QString& name)
{
    ScreenPictures::snapNextDialog(outFolder, name);
}

QString makeFolder(const QString& relative)
{
    const QString path = QDir::homePath() + "/" + relative;
    QDir().mkpath(path);
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    prepareTestEnvironment();
    class App app(argc, argv);
    outFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    Beep::setHook([] {});
    Menu();
    using namespace MainModule;
    iPhotoCreatorCode = uniqueCreatorCode();
    iMovieCreatorCode = QStringLiteral("spls");
    apertureCreatorCode = QStringLiteral("fstp");
    ColorFeedback = true;
    Bundle::setOwnBundle(QStringLiteral(SHV_OWN_BUNDLE));
    App()->prefsFolder = FolderItem(makeFolder("Library/Preferences/Shelvana"));
    App()->ListFolder = FolderItem(makeFolder("Library/Preferences/Shelvana/SVList"));
    makeFolder("Pictures");
    const QString iPhoto = makeStubBundle(QDir::homePath() + "/Applications",
                                          {"iPhoto", iPhotoCreatorCode, "com.apple.iPhoto"});
    apertureApp = FolderItem(
        makeStubBundle(QDir::homePath() + "/Applications", {"Aperture", apertureCreatorCode, "com.apple.Aperture"}));

    class ListWindow* window = ListWindow();
    App()->initLaunchButtonPics();
    const QStringList names{"Family Photos", "Holidays 2008", "Trip to Rome", "Work", "Clare's Photos"};
    for (const QString& name : names)
        App()->MakeAlias(FolderItem(makeFolder("Libraries/" + name)), App()->ListFolder);
    window->registerLibrary(FolderItem(QDir::homePath() + "/Libraries/Family Photos"), iPhotoCreatorCode);
    window->registerLibrary(FolderItem(QDir::homePath() + "/Libraries/Holidays 2008"), iMovieCreatorCode);
    window->registerLibrary(FolderItem(QDir::homePath() + "/Libraries/Trip to Rome"), apertureCreatorCode);
    ResetDefault = true;
    registerOnQuitLib = App()->ListFolder.child("Work").absolutePath();
    QDir(QDir::homePath() + "/Libraries/Clare's Photos").removeRecursively();

    window->resize(640, 400);
    window->move(60, 40);
    window->show();
    window->RefreshList("Family Photos", false, false);
    window->isActiveWindow = true;
    window->updateButtons();
    snap("list-markers");

    // iPhoto runs: the launch button turns yellow.
    startStub(iPhoto, {});
    window->setLaunchButtonAppearance();
    window->SelectMB()->doRefresh();
    snap("launch-button-running");
    killStubs(iPhoto);
    // Shift alone with Aperture found: Aperture's icon.
    KeyState::setFake(Qt::ShiftModifier);
    window->setLaunchButtonAppearance();
    window->SelectMB()->doRefresh();
    snap("launch-button-aperture");
    KeyState::setFake(std::nullopt);

    ListBox3* list = window->LibraryList();
    snapNextDialog("save-dialog-new-library");
    window->makeNewLibrary(FolderItem(), true, false);
    list->setListIndex(3);
    snapNextDialog("save-dialog-launcher");
    window->CreateLibraryLauncher(3);
    snapNextDialog("missing-library");
    window->helpWithMissingLibrary(App()->ListFolder.child("Clare's Photos"));
    return 0;
}
