// The start-up checks: the first-launch greeting, the welcome tip, an iPhoto that
// runs already, the version check and the list's focus.
#include "mainwindow/ListWindow.h"

#include "core/App.h"
#include "core/AppQuit.h"
#include "core/MainModuleLog.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleProcesses.h"
#include "core/WarningDlg.h"
#include "core/excetptionTracker.h"
#include "framework/Beep.h"
#include "library/StartupChecks.h"
#include "mainwindow/ListBox3.h"
#include "prefs/AboutWindow.h"

#include <QCheckBox>
#include <QTextEdit>

using namespace MainModule;

namespace {

// Added to the base width of the welcome dialog.
constexpr int welcomeWiderBy = 50;
// Five seconds: 5000000 microseconds, passed to quitApp as its limit.
constexpr double iPhotoQuitLimit = 5000000; // microseconds

// Indices the dialog reports; setControls lists Continue, iPhoto, an empty slot, then Shelvana, so
// the Shelvana button is 3 and index 2 goes unused.
enum IPhotoRunningAnswer { ContinueButton = 0, QuitIPhotoButton = 1, QuitShelvanaButton = 3 };

// Asks iPhoto to quit; the launch button follows when it is gone.
void quitIPhoto(class ListWindow& window)
{
    // Success refreshes the buttons, since the launch button follows iPhoto's state; failure only
    // beeps and leaves iPhoto running.
    if (quitApp(iPhotoCreatorCode, iPhotoQuitLimit))
        window.updateButtons();
    else
        Beep::beep();
}

// The default library joins the list unless a row names it already; the About
// window follows.
void greetFirstLaunch(class ListWindow& window)
{
    makeLogEntry(QStringLiteral("First launch."), 0);
    makeLogEntry(QStringLiteral("Checking for Default Library."), 0);
    // Checked before adding so a default library already listed is not added twice, and again
    // afterwards because AddItem can refuse the folder.
    window.defaultLibraryInList = StartupChecks::listsLibrary(window.shownLibraries, window.defaultLibrary);
    if (window.defaultLibrary && !window.defaultLibraryInList) {
        makeLogEntry(QStringLiteral("Adding Default Library to Library List."), 0);
        window.AddItem(window.defaultLibrary, true);
        window.defaultLibraryInList = StartupChecks::listsLibrary(window.shownLibraries, window.defaultLibrary);
    }
    // The window is shown and repainted so the list, with any new row, is visible behind the modal
    // About window.
    window.show();
    window.repaint();
    makeLogEntry(QStringLiteral("Display About Shelvana Window."), 0);
    AboutWindow()->ShowModal();
    makeLogEntry(QStringLiteral("About Shelvana Window closed."), 0);
}

void showWelcomeTip(class ListWindow& window)
{
    makeLogEntry(QStringLiteral("Display Welcome window."), 0);
    class WarningDlg dialog(&window);
    // Recomputed here because the first-launch greeting may have added the default library, and
    // the tip's text depends on it.
    window.defaultLibraryInList = StartupChecks::listsLibrary(window.shownLibraries, window.defaultLibrary);
    ListWindow::prepareWelcomeTip(dialog, window.defaultLibraryInList);
    window.show();
    dialog.ShowModal();
    makeLogEntry(QStringLiteral("Welcome window closed."), 0);
    if (dialog.dontAskCB->isChecked())
        supressTipWelcome = true;
}

// Acts on OnStartup for an iPhoto that runs already. False when the user chose to
// quit Shelvana instead.
bool handleRunningIPhoto(class ListWindow& window)
{
    makeLogEntry(QStringLiteral("iPhoto is already running."), 0);
    // OnStartup 2 quits iPhoto without asking, 1 asks, and any other value continues silently.
    if (OnStartup == 2) {
        quitIPhoto(window);
        return true;
    }
    if (OnStartup != 1)
        return true;
    makeLogEntry(QStringLiteral("  Display Warning Dialog."), 0);
    // Unlike the welcome tip, this uses the dialog returned by WarningDlg() rather than a local
    // one, so its size, icon, text and buttons are all set here.
    class WarningDlg* dialog = WarningDlg();
    dialog->resize(WarningDlg::baseWidth, WarningDlg::baseHeight);
    dialog->iconMode = WarningDlg::CautionIcon;
    dialog->WarningMsgST->setPlainText(
        QStringLiteral("iPhoto is already running.  What would you like to do: Continue, Quit iPhoto now, or quit "
                       "Shelvana now?"));
    dialog->setControls(QStringLiteral("Continue,iPhoto,,Shelvana;Don't Ask This Again"));
    dialog->setDefault(0);
    dialog->setCancel(0);
    window.show();
    dialog->ShowModal();
    // The box is read whatever button was pressed; OnStartup 0 makes later launches continue
    // without asking.
    if (dialog->dontAskCB->isChecked())
        OnStartup = 0;
    // Continue, and any result not listed, simply carries on.
    switch (dialog->result) {
    case QuitIPhotoButton: quitIPhoto(window); break;
    case QuitShelvanaButton: return false;
    default: break;
    }
    return true;
}

} // namespace

void ListWindow::prepareWelcomeTip(class WarningDlg& dialog, bool defaultLibraryListed)
{
    // Width starts from the base width rather than the current one, so preparing the same dialog
    // again does not keep widening it.
    dialog.resize(WarningDlg::baseWidth + welcomeWiderBy, dialog.height());
    dialog.mainWindowTitle = QStringLiteral("Welcome");
    dialog.allowCopy = true;
    dialog.iconMode = WarningDlg::NoteIcon;
    dialog.setControls(QStringLiteral("OK,,,;Don't Show This Tip Again"));
    dialog.setDefault(0);
    dialog.setCancel(0);
    // The text depends on whether the default library is already listed.
    dialog.fitToMessage(StartupChecks::welcomeMessage(defaultLibraryListed));
}

void ListWindow::startupChecks()
{
    try {
        makeLogEntry(QStringLiteral("Entering startupChecks"), 1);
        // The greeting runs only on the first launch and comes before the tip, so the tip sees any
        // default library it added.
        if (launchCount == 1)
            greetFirstLaunch(*this);
        if (!supressTipWelcome)
            showWelcomeTip(*this);
        // If iPhoto is not running, handleRunningIPhoto is never called and quitNow stays false.
        const bool quitNow = isAppRunning(iPhotoCreatorCode) && !handleRunningIPhoto(*this);
        if (!quitNow) {
            if (checkVersionAtStartup) {
                makeLogEntry(QStringLiteral("Checking to see if this is the most current version of Shelvana."), 0);
                App()->versionCheck(false);
            }
            // Focus is given to the list only when it is not disabled, and hasFocus is set to
            // match.
            if (!LibraryList()->disabledNow) {
                LibraryList()->setFocus();
                LibraryList()->hasFocus = true;
            }
        }
        // Logged before any quit, so the exit entry is written on every path that does not throw.
        makeLogEntry(QStringLiteral("Exiting startupChecks"), -1);
        // The ordinary quit sequence, so that the settings (OnStartup among them) are saved.
        if (quitNow)
            quitApplication();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.startupChecks"));
    }
}
