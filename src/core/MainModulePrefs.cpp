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
    return FolderItem(QCoreApplication::applicationDirPath())
        .parent()
        .child(QStringLiteral("Resources"))
        .child(QStringLiteral("Shelvana Menu.app"));
}

FolderItem validated(const FolderItem& app, const QString& code)
{
    return App()->validateApp(app, code, false);
}

void resetApplications()
{
    iPhotoCreatorCode = QStringLiteral("iPho");
    iMovieCreatorCode = QStringLiteral("spls");
    iDVDCreatorCode = QStringLiteral("iDVD");
    iWebCreatorCode = QStringLiteral("iweb");
    apertureCreatorCode = QStringLiteral("fstp");

    iPhotoApp = validated(FDiPhotoApp, iPhotoCreatorCode);
    iMovieApp = validated(FDiMovieApp, iMovieCreatorCode);
    if (!iMovieApp) {
        iMovieCreatorCode = QStringLiteral("Hway");
        iMovieApp = validated(FDiMovieApp, iMovieCreatorCode);
    }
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
        FDReturnKeySelect = true;
        FDEnterKeySelect = false;
        FDDoubleClickSelect = true;
        FDColorFeedback = true;
        FDConfirmDelete = true;
        FDQuitOnSelect = true;
        FDQuitOnSelect2 = 0;
        FDOnSelect = 1;
        FDOnStartup = 1;
        FDHelpTags = true;
        FDResetDefault = false;
        FDDockMenuPrefs = 253;
        launchCount = 0;
        FDAttemptMountAtStartup = true;

        FDiPhotoApp = inApplications(QStringLiteral("iPhoto.app"));
        FDiMovieApp = inApplications(QStringLiteral("iMovie.app"));
        if (!FDiMovieApp.exists())
            FDiMovieApp = inApplications(QStringLiteral("iMovie HD.app"));
        FDiDVDApp = inApplications(QStringLiteral("iDVD.app"));
        FDcheckVersionAtStartup = true;
        FDSearchList = SpecialFolder::UserHome().posixPath();
        FDiWebApp = inApplications(QStringLiteral("iWeb.app"));
        FDapertureApp = inApplications(QStringLiteral("Aperture.app"));
        FDsaveIPhotoPrefs = false;

        FDShvMApp = menuAppInOwnBundle();
        FDShvMCreatorCode = QStringLiteral("ShvM");
        registerOnQuitLib = FDregisterOnQuitLib;
        makeLogEntry(QStringLiteral("Defaults initialized (exit MM.initDefaults)"), -1);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "mm.initDefaults");
    }
}

class DataDumpWindow* ddw()
{
    return DataDumpWindow();
}

QTextEdit* ddwEF()
{
    return ddw()->EditField1;
}

void resetPrefs(int page)
{
    try {
        const auto onPage = [page](int group) { return page == group || page == -1; };
        if (onPage(0)) {
            ReturnKeySelect = FDReturnKeySelect;
            EnterKeySelect = FDEnterKeySelect;
            DoubleClickSelect = FDDoubleClickSelect;
            ConfirmDelete = FDConfirmDelete;
            ColorFeedback = FDColorFeedback;
            HelpTags = FDHelpTags;
            QuitOnSelect = FDQuitOnSelect;
            ResetDefault = FDResetDefault;
            saveIPhotoPrefs = FDsaveIPhotoPrefs;
        }
        if (onPage(1)) {
            OnStartup = FDOnStartup;
            AttemptMountAtStartup = FDAttemptMountAtStartup;
            checkVersionAtStartup = FDcheckVersionAtStartup;
        }
        if (onPage(2)) {
            OnSelect = FDOnSelect;
            QuitOnSelect2 = FDQuitOnSelect2;
        }
        if (onPage(3))
            DockMenuPrefs = FDDockMenuPrefs;
        if (onPage(4))
            resetApplications();
        if (onPage(5)) {
            ShvMMode = FDShvMMode;
            ShvMLogin = FDShvMLogin;
        }
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "mm.resetPrefs");
    }
}

} // namespace MainModule
