/*
 * Fills the factory-default twins of the settings and copies them back into the settings, page by
 * page. The bool and int settings sit in two tables that pair each variable with its twin, its
 * page and its factory value. initDefaults writes the factory values into the twins, and
 * resetPrefs copies the twins into the variables of the pages asked for. The applications page is
 * handled apart: its applications are validated again from their factory locations with fixed
 * creator codes. Until initDefaults has run, resetPrefs copies the twins' initial false or 0
 * values.
 */
#include "core/MainModulePrefs.h"

#include "core/App.h"
#include "core/DataDumpWindow.h"
#include "core/MainModuleLog.h"
#include "core/excetptionTracker.h"
#include "framework/SpecialFolder.h"

#include <QCoreApplication>

namespace MainModule {

namespace {

FolderItem inApplications(const QString& bundleName)
{
    return SpecialFolder::Applications().child(bundleName);
}

// "Shelvana Menu.app" in the Resources folder of the program's own bundle.
FolderItem menuAppInOwnBundle()
{
    // In a bundle the executable's folder is Contents/MacOS, so its parent is Contents, which
    // holds Resources.
    return FolderItem(QCoreApplication::applicationDirPath())
        .parent()
        .child(QStringLiteral("Resources"))
        .child(QStringLiteral("Shelvana Menu.app"));
}

FolderItem validated(const FolderItem& app, const QString& code)
{
    return App()->validateApp(app, code, false);
}

// Asks resetPrefs for every page, the applications page included.
constexpr int allPages = -1;
constexpr int applicationsPage = 4; // its settings are found again, not copied

// Whether a setting of page belongs to the reset that was asked for, either its own page or all
// pages.
bool onPage(int page, int asked)
{
    return asked == page || asked == allPages;
}

// A setting of a preferences page with its factory-default twin and the value
// that twin is given.
template <class T>
struct Setting {
    int page;
    T* variable;
    T* factory;
    T factoryValue;
};

// The first number is the preferences page, the last the factory value; page 4 has no entries
// here.
const Setting<bool> boolSettings[] = {
    {0, &ReturnKeySelect, &FDReturnKeySelect, true},
    {0, &EnterKeySelect, &FDEnterKeySelect, false},
    {0, &DoubleClickSelect, &FDDoubleClickSelect, true},
    {0, &ConfirmDelete, &FDConfirmDelete, true},
    {0, &ColorFeedback, &FDColorFeedback, true},
    {0, &HelpTags, &FDHelpTags, true},
    {0, &QuitOnSelect, &FDQuitOnSelect, true},
    {0, &ResetDefault, &FDResetDefault, false},
    {0, &saveIPhotoPrefs, &FDsaveIPhotoPrefs, false},
    {1, &AttemptMountAtStartup, &FDAttemptMountAtStartup, true},
    {1, &checkVersionAtStartup, &FDcheckVersionAtStartup, true},
    {5, &ShvMMode, &FDShvMMode, false},
    {5, &ShvMLogin, &FDShvMLogin, false},
};

const Setting<int> intSettings[] = {
    {1, &OnStartup, &FDOnStartup, 1},
    {2, &OnSelect, &FDOnSelect, 1},
    {2, &QuitOnSelect2, &FDQuitOnSelect2, 0},
    {3, &DockMenuPrefs, &FDDockMenuPrefs, 253},
};

// Writes only the twins; the settings themselves keep their values.
template <class T, size_t count>
void setFactoryValues(const Setting<T> (&settings)[count])
{
    for (const Setting<T>& s : settings)
        *s.factory = s.factoryValue;
}

template <class T, size_t count>
void resetSettings(const Setting<T> (&settings)[count], int page)
{
    // Example: resetPrefs(2) copies OnSelect and QuitOnSelect2 only; resetPrefs(-1) copies all
    // seventeen.
    for (const Setting<T>& s : settings) {
        if (onPage(s.page, page))
            *s.variable = *s.factory;
    }
}

// The creator codes are reset to fixed values before the applications are checked against them.
void resetApplications()
{
    iPhotoCreatorCode = QStringLiteral("iPho");
    iMovieCreatorCode = QStringLiteral("spls");
    iDVDCreatorCode = QStringLiteral("iDVD");
    iWebCreatorCode = QStringLiteral("iweb");
    apertureCreatorCode = QStringLiteral("fstp");

    iPhotoApp = validated(FDiPhotoApp, iPhotoCreatorCode);
    iMovieApp = validated(FDiMovieApp, iMovieCreatorCode);
    // When the app does not validate as "spls", it is tried again as "Hway".
    if (!iMovieApp) {
        iMovieCreatorCode = QStringLiteral("Hway");
        iMovieApp = validated(FDiMovieApp, iMovieCreatorCode);
    }
    // The code is then replaced by the one the found application itself reports.
    if (iMovieApp)
        iMovieCreatorCode = App()->getCreatorCode(iMovieApp);
    iDVDApp = validated(FDiDVDApp, iDVDCreatorCode);
    iWebApp = validated(FDiWebApp, iWebCreatorCode);
    apertureApp = validated(FDapertureApp, apertureCreatorCode);
}

} // namespace

void initDefaults()
{
    try {
        makeLogEntry(QStringLiteral("Initializing Defaults (Enter MM.initDefaults)"), 1);
        setFactoryValues(boolSettings);
        setFactoryValues(intSettings);
        launchCount = 0;

        FDiPhotoApp = inApplications(QStringLiteral("iPhoto.app"));
        FDiMovieApp = inApplications(QStringLiteral("iMovie.app"));
        // "iMovie HD.app" is used only when "iMovie.app" does not exist in Applications.
        if (!FDiMovieApp.exists())
            FDiMovieApp = inApplications(QStringLiteral("iMovie HD.app"));
        FDiDVDApp = inApplications(QStringLiteral("iDVD.app"));
        FDSearchList = SpecialFolder::UserHome().posixPath();
        FDiWebApp = inApplications(QStringLiteral("iWeb.app"));
        FDapertureApp = inApplications(QStringLiteral("Aperture.app"));

        FDShvMApp = menuAppInOwnBundle();
        FDShvMCreatorCode = QStringLiteral("ShvM");
        // The only setting that initDefaults copies from its twin.
        registerOnQuitLib = FDregisterOnQuitLib;
        makeLogEntry(QStringLiteral("Defaults initialized (exit MM.initDefaults)"), -1);
    } catch (RuntimeException& e) {
        // Any RuntimeException that the steps above throw is passed on with this tag.
        excetptionTracker::escalate(e, "mm.initDefaults");
    }
}

class DataDumpWindow* ddw()
{
    // Every call answers the same diagnostic window that DataDumpWindow() gives.
    return DataDumpWindow();
}

QTextEdit* ddwEF()
{
    return ddw()->EditField1;
}

void resetPrefs(int page)
{
    try {
        resetSettings(boolSettings, page);
        resetSettings(intSettings, page);
        // The applications are validated again only for page 4 or for all pages.
        if (onPage(applicationsPage, page))
            resetApplications();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "mm.resetPrefs");
    }
}

} // namespace MainModule
