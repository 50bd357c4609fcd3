// Pictures of the sheets for a person to look at: every Preferences page, the About
// sheet in both donation states, a running check and the update report. They are
// written to screenshots/ in the test's working folder.
#include "PrefsFixture.h"
#include "StubBundles.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/WarningDlg.h"
#include "prefs/AboutWindow.h"
#include "prefs/PrefsWindow.h"
#include "prefs/VersionCurler.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace {

class PrefsScreenshots : public PrefsFixture {
protected:
    // Shows the window and processes pending events so it is laid out and painted before grab().
    // It then writes the PNG under screenshots/, creating the folder first if needed; a failed
    // write fails the test and names the file.
    void save(QWidget* window, const QString& name)
    {
        QDir().mkpath("screenshots");
        window->show();
        QApplication::processEvents();
        EXPECT_TRUE(window->grab().save("screenshots/" + name + ".png")) << name.toStdString();
    }
};

} // namespace

TEST_F(PrefsScreenshots, EveryPreferencesPage)
{
    MainModule::windowBackground = nullptr;
    addLibrary("Family");
    const FolderItem trips = addLibrary("Trips");
    addLibrary("Gone", false);
    MainModule::registerOnQuitLib = trips.absolutePath();
    MainModule::ResetDefault = true;
    // Stub bundles stand for iPhoto and iMovie, the latter inside a folder whose own name ends in
    // .app.d. iDVD points at a path where nothing was made.
    MainModule::iPhotoApp = FolderItem(makeStubBundle(home() + "/Applications", {.name = "iPhoto", .creator = "iPho"}));
    MainModule::iMovieApp = FolderItem(
        makeStubBundle(home() + "/Applications/Video Tools.app.d", {.name = "iMovie", .creator = "spls"}));
    MainModule::iDVDApp = FolderItem(home() + "/Applications/iDVD.app");
    MainModule::supressTipWelcome = true;
    load();
    // Each of the six pages is selected in turn and saved as prefs-page-0 through prefs-page-5.
    for (int page = 0; page < 6; ++page) {
        sheet->PrefsPP->setCurrentIndex(page);
        save(sheet, QString("prefs-page-%1").arg(page));
    }
    // The running check is pictured on page 1, then switched off so the sheet is left as loaded.
    sheet->showVersionCheckRunning(true);
    sheet->PrefsPP->setCurrentIndex(1);
    save(sheet, "prefs-check-running");
    sheet->showVersionCheckRunning(false);
}

TEST_F(PrefsScreenshots, AboutSheetAndReports)
{
    class AboutWindow* about = AboutWindow();
    about->setVersionTexts("1.3.8", 138);
    save(about, "about-paragraph");
    about->SnailMailBB->click();
    save(about, "about-mail");
    about->OKPB->click();
    about->showVersionCheckRunning(true);
    save(about, "about-check-running");
    about->showVersionCheckRunning(false);
    about->hide();

    // The report is modal, so reportVersionCheck does not return while it is open. This zero-delay
    // callback runs inside its event loop, saves a picture of it and clicks its second button so
    // the call can return.
    QTimer::singleShot(0, [this] {
        QWidget* report = QApplication::activeModalWidget();
        ASSERT_NE(report, nullptr);
        save(report, "report-newer");
        static_cast<class WarningDlg*>(report)->PB[1]->click();
    });
    reportVersionCheck(VersionReply::Outcome::Newer);
}
