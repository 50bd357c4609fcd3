// The launch button: its look, its icon, the modifier-key listener and the press.
#include "mainwindow/ListWindow.h"

#include "artwork/Artwork.h"
#include "commands/LaunchCommand.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleProcesses.h"
#include "core/MainModuleUtilities.h"
#include "core/WarningDlg.h"
#include "core/excetptionTracker.h"
#include "framework/Beep.h"
#include "framework/SpecialFolder.h"
#include "framework/Timer.h"
#include "library/ChosenEntry.h"
#include "library/LibraryLaunch.h"
#include "library/QuitForLaunch.h"
#include "locking/PasswordAsking.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/MetalButton.h"

#include <QCheckBox>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <optional>

namespace {
// Length passed to each Push and programPush in this file.
constexpr double pushSeconds = 0.15;
// Five seconds, as the limit given to MainModule::quitApp.
constexpr double quitLimit = 5000000.0; // microseconds

// Presses of the launch button running now: 1 for a press, 2 inside the press it makes itself.
int pressDepth = 0;

// Maps the face chosen by launchLook to its picture; an unknown value falls back to blue.
PicturePtr faceFor(GoFace face)
{
    switch (face) {
    case GoFace::Green: return GreenGoButton();
    case GoFace::Yellow: return YellowGoButton();
    case GoFace::Red: return RedGoButton();
    case GoFace::Blue: return BlueGoButton();
    }
    return BlueGoButton();
}

// The main window and the system, as a press of the launch button sees them.
class WindowLaunchHost : public LaunchHost {
public:
    explicit WindowLaunchHost(class ListWindow* w) : w(w) {}

    // Returns -1 unless the list index is a valid row, so callers never get an out-of-range row.
    int selectedRow() override
    {
        ListBox3* list = w->LibraryList();
        return MainModule::isInRange(list->ListIndex(), 0, list->ListCount() - 1) ? list->ListIndex() : -1;
    }
    QString cell(int row, int column) override { return w->LibraryList()->Cell(row, column); }
    void setCell(int row, int column, const QString& text) override { w->LibraryList()->setCell(row, column, text); }
    int unlockSelectedRow() override { return ::unlockSelectedRow(*w); }
    void showUnlocked() override
    {
        w->LibraryList()->viewport()->update();
        w->LoadInfo();
    }
    // Remembers the selected entry so that selectNotedLibraryAgain can look for it after the list
    // changes; with nothing noted, that later check succeeds.
    void noteSelectedLibrary() override { noted.emplace(*w->LibraryList(), selectedRow()); }
    bool selectNotedLibraryAgain() override { return !noted || noted->findAgain(*w->LibraryList()) >= 0; }
    bool apertureFound() override { return ::apertureFound(); }
    bool isAppRunning(const QString& code) override { return MainModule::isAppRunning(code); }
    QString wantedLibrary(bool useDefaultLibrary, int row) override
    {
        if (useDefaultLibrary)
            return SpecialFolder::Pictures().child(QStringLiteral("iPhoto Library")).absolutePath();
        const FolderItem entry = App()->ListFolder.child(cell(row, 0));
        // Returns an empty path when the row's list entry is missing or its alias does not resolve
        // to a library that exists.
        if (!entry || !entry.exists())
            return {};
        const FolderItem library = App()->resolveAlias(entry, false);
        return library && library.exists() ? library.absolutePath() : QString();
    }
    QString currentLibrary(const QString& code) override
    {
        const FolderItem library = w->GetCurrentLibrary(code);
        return library ? library.absolutePath() : QString();
    }
    bool mayRegister(LaunchApp app, bool useDefaultLibrary) override
    {
        return LibraryLaunch::mayRegister(*w, useDefaultLibrary, creatorCodeOf(app));
    }
    void bringToFront(const QString& code) override { MainModule::BringAppToFront(code); }
    // Asks with OK as the default (index 0) and Cancel (index 1), after bringing the main window
    // up; returns whether OK was chosen and whether "Don't Ask This Again" was checked.
    Answer ask(const QString& question) override
    {
        class WarningDlg dialog;
        dialog.setControls(QStringLiteral("OK,Cancel;Don't Ask This Again"));
        dialog.setDefault(0);
        dialog.setCancel(1);
        dialog.iconMode = WarningDlg::CautionIcon;
        dialog.fitToMessage(question);
        w->show();
        dialog.ShowModal();
        return {dialog.result == 0, dialog.dontAskCB->isChecked()};
    }
    // The code is kept only when the quit succeeded, so pressAgain knows which application it
    // quit.
    bool quitApp(const QString& code) override
    {
        if (!MainModule::quitApp(code, quitLimit))
            return false;
        quitCode = code;
        return true;
    }
    void beep() override { Beep::beep(); }
    void showReadyFace() override
    {
        // The ready face is green with colour feedback on, else blue.
        w->SelectMB()->upPic = MainModule::ColorFeedback ? GreenGoButton() : BlueGoButton();
    }
    // The press made after the quit: what stops it from giving the application its
    // library says that the application stays quit. It is the program's own, made
    // also when the question's sheet or the quit has left the button refused.
    void pressAgain() override
    {
        // The QuitForLaunch object lasts for the whole programmatic push, which runs as a nested
        // press (pressDepth 2).
        const QuitForLaunch quit(quitCode);
        w->SelectMB()->programPush(pushSeconds);
    }
    void launch(LaunchApp app, bool useDefaultLibrary) override
    {
        switch (app) {
        // The iPhoto launcher takes 1 for the default library and 2 for the selected row; the
        // other launchers take the flag itself.
        case LaunchApp::iPhoto: w->LaunchiPhoto(useDefaultLibrary ? 1 : 2); break;
        case LaunchApp::iMovie: w->LaunchiMovie(useDefaultLibrary); break;
        case LaunchApp::iDVD: w->LaunchiDVD(useDefaultLibrary); break;
        case LaunchApp::iWeb: w->LaunchiWeb(useDefaultLibrary); break;
        case LaunchApp::Aperture: w->LaunchAperture(useDefaultLibrary); break;
        }
    }
    bool infoListHasFocus() override { return MainModule::IL && MainModule::IL->hasFocus; }
    void showAlbumInIPhoto() override { w->showAlbumInIPhoto(MainModule::IL->ListIndex()); }
    void refreshList(const QString& select) override { w->RefreshList(select, false, true); }
    // Mode 0 is the same value launcher_Action sets after its push.
    void stopLauncherTimer() override { w->launcher()->setMode(0); }

private:
    class ListWindow* w;
    std::optional<ChosenEntry> noted;
    // Empty until quitApp succeeds.
    QString quitCode; // the application this press quit
};
} // namespace

void ListWindow::SelectMB_Open()
{
    MetalButton* b = SelectMB();
    b->buttonStyle = 0;
    // The first face is red with no selected row, yellow when the application is already running,
    // and green otherwise.
    iphotoNow = MainModule::isAppRunning(MainModule::iPhotoCreatorCode);
    b->upPic = LibraryList()->ListIndex() < 0 ? RedGoButton() : iphotoNow ? YellowGoButton() : GreenGoButton();
    b->downPic = GoButtonSelected();
    b->MaskPic = GoButtonMask();
    // The button takes the size of its up picture.
    b->resize(b->upPic->width(), b->upPic->height());
    b->upPicPressed = b->downPicPressed = b->downPic;
    // A refused button shows red.
    b->upPicDisabled = RedGoButton();
    b->doRefresh();
}

void ListWindow::SelectMB_set(bool refresh)
{
    if (refresh)
        SelectMB()->doRefresh();
}

void ListWindow::SelectMBIcon_Paint(QPainter& g)
{
    // Nothing is drawn until setLaunchButtonAppearance has chosen an icon.
    if (LaunchButtonIconPic)
        g.drawImage(0, 0, LaunchButtonIconPic->image(g));
}

void ListWindow::setLaunchButtonAppearance()
{
    try {
        ListBox3* list = LibraryList();
        const int row = list->ListIndex();
        LaunchConditions c;
        c.activeWindow = isActiveWindow;
        c.rowSelected = MainModule::isInRange(row, 0, list->ListCount() - 1);
        // A row counts as found only when it is valid and its column 1 is not "n/a"; an empty
        // folder is one whose picture code is "1".
        c.found = c.rowSelected && list->Cell(row, 1) != QLatin1String("n/a");
        c.emptyFolder = c.rowSelected && pictureCode(row) == QLatin1String("1");
        c.editMode = EditMode;
        c.listDisabled = list->disabledNow;
        const LaunchLook look = launchLook(
            c, LaunchKeys::now(), MainModule::ColorFeedback,
            [](LaunchApp app) { return MainModule::isAppRunning(creatorCodeOf(app)); }, apertureFound);
        MetalButton* b = SelectMB();
        b->upPic = faceFor(look.face);
        b->disabled = look.disabled;
        // iphotoNow changes only when the chosen look says so; otherwise it keeps its earlier
        // value.
        if (look.iphotoNowSet)
            iphotoNow = look.iphotoNow;
        b->upPicPressed = b->downPicPressed = b->downPic;
        // The icon table is indexed by icon kind, then by 1 for dimmed and 0 for normal.
        LaunchButtonIconPic = launchButtonIcon[int(look.icon)][look.dimmed ? 1 : 0];
        SelectMBIcon()->update();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.setLaunchButtonAppearance");
    }
}

bool ListWindow::CarbonEvents1_KeyboardRawKeyModifiersChanged(int)
{
    // Both the launch button and the Add button change with the modifier keys, so both are
    // redrawn; returning false leaves the event unhandled.
    setLaunchButtonAppearance();
    AddMB()->doSet(true);
    return false;
}

void ListWindow::SelectMB_Action()
{
    // The depth is increased for the length of this press and restored afterwards, so a press made
    // by pressAgain runs with pressDepth 2 and is told it is nested.
    QScopedValueRollback<int> depth(pressDepth, pressDepth + 1);
    WindowLaunchHost host(this);
    LaunchFields fields{withOption, withControl, withShift, launchFromCM, useDefaultLibrary};
    LaunchCommand(host, fields, pressDepth > 1).run(LaunchKeys::now());
}

void ListWindow::launcher_Action()
{
    // Pushes only when the button is enabled both as a widget and by its own disabled flag, and
    // only then sets the launcher to mode 0.
    if (SelectMB()->isEnabled() && !SelectMB()->disabled) {
        SelectMB()->Push(pushSeconds);
        launcher()->setMode(0);
    }
}
