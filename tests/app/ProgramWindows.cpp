/*
 * Makes each window of the programs anew for the caption tests. Each entry pairs a description
 * with a function that builds the window, plus the object names of captions that are cut on
 * purpose. A window that belongs to another object comes back as an aliasing shared pointer that
 * keeps that owner alive. Helpers put preference pages, a launcher whose library has vanished, and
 * the password windows into the state being checked before returning them.
 */
#include "ProgramWindows.h"

#include "companions/launcher/LauncherController.h"
#include "companions/launcher/PasswordWindow.h"
#include "companions/menu/MenuAboutWindow.h"
#include "companions/menu/PasswordPrompt.h"
#include "companions/menu/PrefsPanel.h"
#include "core/DataDumpWindow.h"
#include "core/Menu.h"
#include "core/WarningDlg.h"
#include "framework/FolderItem.h"
#include "framework/PromptedFileDialog.h"
#include "libinfo/InfoDrawer.h"
#include "locking/EnterNewPasswordDlg.h"
#include "locking/EnterPasswordDlg.h"
#include "mainwindow/ListWindow.h"
#include "prefs/AboutWindow.h"
#include "prefs/PrefsWindow.h"
#include "search/LibSearchWindow.h"

#include <QDir>
#include <QMessageBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// A window that lives as long as what owns it.
template <class Owner>
std::shared_ptr<QWidget> ownedBy(std::shared_ptr<Owner> owner, QWidget* window)
{
    // This is the aliasing constructor: the result points at window but shares ownership of owner,
    // so owner lives as long as any copy does.
    return std::shared_ptr<QWidget>(std::move(owner), window);
}

// The main window as the program shows it, with its menu bar.
std::shared_ptr<QWidget> mainWindow()
{
    // The class keyword is needed because ListWindow also names the function that returns the
    // window.
    class ListWindow* main = ListWindow();
    // The menu bar is built only on the first call; later calls reuse it.
    if (!main->menuWidget())
        main->setMenuBar(Menu()->createMenuBar(main));
    return std::shared_ptr<QWidget>(main);
}

} // namespace

ProgramWindows::Window ProgramWindows::preferencesAt(int page)
{
    auto sheet = std::make_shared<class PrefsWindow>();
    sheet->setPrefsControls(-1);
    // page indexes whichPrefsRB; the entries below pass 0 to 5.
    sheet->whichPrefsRB[size_t(page)]->setChecked(true);
    return sheet;
}

// A launcher whose library has gone: it shows "Library Not Found".
ProgramWindows::Window ProgramWindows::libraryNotFound()
{
    // Earlier launchers are removed so every call starts from the same home.
    QDir(home() + "/Launchers").removeRecursively();
    const QString resources = makeDir("Launchers/Gone.app/Contents/Resources");
    // The alias named Library in Resources points at Pictures/Gone. Deleting that folder next
    // leaves the alias leading nowhere.
    FolderItem alias(aliasTo(makeDir("Pictures/Gone"), resources));
    alias.rename("Library");
    QDir(home() + "/Pictures/Gone").removeRecursively();
    auto controller = std::make_shared<LauncherController>(LauncherBundle(home() + "/Launchers/Gone.app"));
    // Launching runs the lookup that finds the library missing; the window it shows is then
    // returned, owned by the controller.
    controller->applicationDidFinishLaunching();
    return ownedBy(controller, controller->libraryNotFoundWindow());
}

ProgramWindows::Window ProgramWindows::unlockLibrary(const QString& message)
{
    auto window = std::make_shared<PasswordWindow>();
    window->setMessage(message);
    window->present();
    return window;
}

ProgramWindows::Window ProgramWindows::libraryLocked(bool tried)
{
    auto prompt = std::make_shared<PasswordPrompt>(
        QStringLiteral("A Library With A Name Of Some Length"), [](const QString&) { return false; }, [] {});
    if (tried)
        prompt->pwUnlock();
    prompt->window()->present();
    // The window is handed back owned by the prompt, which keeps the prompt alive.
    return ownedBy(prompt, prompt->window());
}

QList<ProgramWindows::MadeWindow> ProgramWindows::everyWindow()
{
    // The path comes from the SHV_MENU_RESOURCES macro.
    const QString menuResources = QStringLiteral(SHV_MENU_RESOURCES);
    // The appeal's box shows its first lines only; "Donate Today!" below it stands in for its last.
    const QString appealOverDonateToday = QStringLiteral("StaticText7");
    // Tests walk these entries in this order. A new entry is covered by every test that calls
    // everyWindow().
    return {
        {"the main window", [] { return mainWindow(); }},
        {"the main window with its drawer",
         [] {
             Window main = mainWindow();
             // The drawer is opened within the main window before it is returned.
             InfoDrawer()->ShowWithin(main.get());
             return main;
         }},
        {"Preferences, General", [this] { return preferencesAt(0); }},
        {"Preferences, Startup", [this] { return preferencesAt(1); }},
        {"Preferences, Startup, checking",
         [this] {
             Window sheet = preferencesAt(1);
             // preferencesAt builds a PrefsWindow, so this cast reaches its version-check display.
             static_cast<class PrefsWindow*>(sheet.get())->showVersionCheckRunning(true);
             return sheet;
         }},
        {"Preferences, Launch", [this] { return preferencesAt(2); }},
        {"Preferences, Dock Menu", [this] { return preferencesAt(3); }},
        {"Preferences, iLife Apps", [this] { return preferencesAt(4); }},
        {"Preferences, Shv Menu", [this] { return preferencesAt(5); }},
        {"About Shelvana", [] { return std::make_shared<class AboutWindow>(); }, {appealOverDonateToday}},
        {"About Shelvana, donating by mail",
         [] {
             auto about = std::make_shared<class AboutWindow>();
             // Clicking the button switches the window to its mail-donation state before it is
             // measured.
             about->SnailMailBB->click();
             return about;
         },
         {appealOverDonateToday}},
        {"the warning dialog",
         [] {
             auto dialog = std::make_shared<class WarningDlg>();
             dialog->setControls(QStringLiteral("Delete,Cancel,,Help;Don't Ask Me Again"));
             // The dialog is sized to this message.
             dialog->fitToMessage(QStringLiteral("Delete the Library \"Trip\" from the list?"));
             return dialog;
         }},
        {"the welcome tip",
         [] {
             auto tip = std::make_shared<class WarningDlg>();
             ListWindow::prepareWelcomeTip(*tip, false);
             return tip;
         }},
        {"the unlock sheet", [] { return std::make_shared<EnterPasswordDlg>(); }},
        {"the unlock sheet for several libraries", [] { return std::make_shared<EnterPasswordDlg2>(); }},
        {"the new-password sheet", [] { return std::make_shared<EnterNewPasswordDlg>(); }},
        {"the search window", [] { return std::make_shared<class LibSearchWindow>(); }},
        {"the search window's results",
         [] {
             auto search = std::make_shared<class LibSearchWindow>();
             // Index 1 is the results page, matching SearchMenu::ResultsTab.
             search->TabPanel1->setCurrentIndex(1);
             return search;
         }},
        {"the data dump", [] { return std::make_shared<class DataDumpWindow>(); }},
        {"a folder chooser",
         [] {
             // The chooser has no parent and is shown here, before the test shows it.
             auto chooser = std::make_shared<PromptedFileDialog>(
                 QStringLiteral("Locate iPhoto"), QStringLiteral("Where is iPhoto? Choose the application."), nullptr);
             chooser->show();
             return chooser;
         }},
        {"Shelvana Menu's About",
         [menuResources] {
             auto about = std::make_shared<MenuAboutWindow>(menuResources);
             about->showAboutWindow(QStringLiteral("138"));
             return about;
         }},
        {"Shelvana Menu's Preferences",
         [this, menuResources] {
             // The panel is given the fixture's menuSettings by address, and the lambda captures
             // this, so the fixture must outlive the panel.
             auto panel = std::make_shared<PrefsPanel>(&menuSettings, menuResources);
             panel->showPrefsPanel();
             return panel;
         }},
        {"Shelvana Menu's Library Locked", [] { return libraryLocked(false); }},
        {"Shelvana Menu's Library Locked, a wrong password", [] { return libraryLocked(true); }},
        {"the launcher's Unlock Library", [] { return unlockLibrary(LauncherController::lockedMessage); }},
        {"the launcher's Unlock Library, a wrong password",
         [] { return unlockLibrary(LauncherController::invalidMessage); }},
        {"the launcher's Library Not Found", [this] { return libraryNotFound(); }},
    };
}
