/*
 * Gives each Preferences test a fresh home with factory settings, and records instead of launching
 * any address the program asks the desktop to open. SetUp builds on TestHome's setup, clears
 * static program state that would otherwise carry over between tests, creates the Preferences
 * sheet with a counting saved-preferences step, and loads it only after all of that is reset.
 * TearDown hides the sheet and undoes the fakes before TestHome's own teardown runs. The helpers
 * add library rows, write a bundle plist and force window activation.
 */
#include "PrefsFixture.h"

#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "framework/KeyState.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "platform/Bundle.h"
#include "platform/OSVersion.h"
#include "platform/PropertyList.h"
#include "prefs/PrefsWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QVariantMap>

namespace {
const char* const recordedSchemes[] = {"http", "https", "mailto"};
}

// Qt invokes the handler's slot by the name "open", so that slot must keep its name and its QUrl
// parameter.
AddressRecorder::AddressRecorder()
{
    for (const char* scheme : recordedSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

// Unregisters each scheme so no later open reaches this object once it has been destroyed.
AddressRecorder::~AddressRecorder()
{
    for (const char* scheme : recordedSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void AddressRecorder::open(const QUrl& url)
{
    opened << url.toString();
}

void PrefsFixture::SetUp()
{
    TestHome::SetUp();
    OSVersion::setVersionString({});
    KeyState::setFake(Qt::NoModifier);
    App()->prefsFolder = FolderItem(makeDir("Library/Preferences/Shelvana"));
    // The list folder sits inside the preferences folder, which the line above has just made.
    listFolder = FolderItem(makeDir("Library/Preferences/Shelvana/SVList"));
    App()->ListFolder = listFolder;
    MainModule::initDefaults();
    MainModule::resetPrefs(-1);
    // These are static members, so values left by an earlier test would leak into this one without
    // these resets.
    MainModule::registerOnQuitLib.clear();
    MainModule::whichPrefsPage = 0;
    MainModule::ShvMApp = FolderItem();
    MainModule::ShvMCreatorCode = MainModule::FDShvMCreatorCode;
    ListWindow()->LibraryList()->DeleteAllRows();
    ListWindow()->defaultLibrary = FolderItem();
    sheet = PrefsWindow();
    // Replacing the step means saving preferences only increments savedStepRuns, which tests can
    // then check.
    sheet->savedPreferencesStep = [this] { ++savedStepRuns; };
    // Runs last, so the controls read the factory settings restored above.
    load();
}

void PrefsFixture::TearDown()
{
    sheet->hide();
    ListWindow()->LibraryList()->DeleteAllRows();
    KeyState::setFake(std::nullopt);
    OSVersion::setVersionString({});
    Bundle::setOwnBundle({});
    TestHome::TearDown();
}

FolderItem PrefsFixture::addLibrary(const QString& name, bool found, const QString& passwordRecord)
{
    const FolderItem library(makeDir("Pictures/" + name));
    // The alias is made while the library still exists; when found is false the folder is removed
    // afterwards, leaving an entry that points at a missing library.
    const FolderItem entry = App()->MakeAlias(library, listFolder);
    if (!found)
        QDir(library.posixPath()).removeRecursively();
    ListWindow()->LibraryList()->AddRow(
        QStringList{entry.name(), found ? "3/14/09" : "n/a", "2", passwordRecord, "false", {}, {}});
    return entry;
}

void PrefsFixture::load()
{
    sheet->setPrefsControls(-1);
}

void PrefsFixture::pointVersionHostAt(int port)
{
    const QString contents = makeDir("Own/Shelvana.app/Contents");
    QFile info(contents + "/Info.plist");
    // ASSERT_TRUE returns from this void helper on failure, so no bundle is set up.
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(PropertyList::serialize(QVariantMap{{"SVVersionHost", QString("127.0.0.1:%1").arg(port)}},
                                       PropertyList::Format::XML));
    info.close();
    Bundle::setOwnBundle(home() + "/Own/Shelvana.app");
}

void PrefsFixture::activate(QWidget* window)
{
    // Clearing first makes the next call a real change even for the window that is already active.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(window);
}
