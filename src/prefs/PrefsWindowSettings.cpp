// The Preferences sheet's bindings to the settings: loading and storing each page,
// the actions that take effect at once, OK, Cancel, Defaults and the key timer.
#include "prefs/PrefsWindow.h"

#include "core/App.h"
#include "core/LoginItemStep.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleProcesses.h"
#include "core/MainModuleUtilities.h"
#include "core/excetptionTracker.h"
#include "framework/KeyState.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "platform/Bundle.h"
#include "prefs/ChasingArrows.h"
#include "prefs/PrefsHelpTags.h"
#include "prefs/PrefsPages.h"
#include "prefs/RegisterOnQuitRows.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

using namespace MainModule;

namespace {

// Five seconds, passed to quitApp when the Shv Menu box is cleared.
constexpr double shvMQuitLimit = 5'000'000; // microseconds

// The index of the first button that is on; keep when none is.
template <size_t N>
int firstOn(const std::array<QRadioButton*, N>& buttons, int keep)
{
    // Takes the lowest checked index, so only the first checked button counts. With none checked,
    // the stored value stays unchanged.
    for (size_t i = 0; i < N; ++i) {
        if (buttons[i]->isChecked())
            return int(i);
    }
    return keep;
}

// Turns on the button of value, or of the factory value when value has no button.
template <size_t N>
void turnOn(const std::array<QRadioButton*, N>& buttons, int value, int factory)
{
    // Example with three buttons: value 5 and factory 1 turns on button 1, and value 5 with
    // factory 7 turns on button 0. The index is always kept within 0 to N-1.
    const int last = int(N) - 1;
    buttons[PrefsPages::inRangeOr(value, 0, last, PrefsPages::inRangeOr(factory, 0, last, 0))]->setChecked(true);
}

// Runs each for the single page given, or for every page from 0 up when page is PrefsPages::all.
template <class Page>
void forPages(int page, Page each)
{
    for (int p = 0; p < PrefsPages::count; ++p) {
        if (page == PrefsPages::all || page == p)
            each(p);
    }
}

QList<RegisterOnQuitRows::ListRow> listRows()
{
    // Copies cells 0, 1 and 3 of each row of the main window's library list into the fields
    // RegisterOnQuitRows looks at.
    const ListBox3* list = ListWindow()->LibraryList();
    QList<RegisterOnQuitRows::ListRow> rows;
    for (int row = 0; row < list->ListCount(); ++row)
        rows.append({list->Cell(row, 0), list->Cell(row, 1), list->Cell(row, 3)});
    return rows;
}

} // namespace

void PrefsWindow::setPrefsControls(int page)
{
    try {
        // Below 10.4 the Shv Menu settings are cleared and its page button is disabled. The
        // remembered page then moves off that page, so it never opens on a disabled page.
        const bool menuCompanionOffered = dOSVersion() >= 10.4;
        if (!menuCompanionOffered) {
            ShvMMode = false;
            ShvMLogin = false;
            ShvMApp = FolderItem();
            if (whichPrefsPage == PrefsPages::ShvMenu)
                whichPrefsPage = PrefsPages::General;
        }
        whichPrefsRB[PrefsPages::ShvMenu]->setEnabled(menuCompanionOffered);
        // The remembered page is clamped before it indexes whichPrefsRB. An out-of-range value
        // falls back to General.
        whichPrefsPage = PrefsPages::inRangeOr(whichPrefsPage, 0, prefsPages - 1, PrefsPages::General);
        whichPrefsRB[whichPrefsPage]->setChecked(true);
        forPages(page, [this](int p) { loadPage(p); });
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "PrefsWindow.setPrefsControls");
    }
}

void PrefsWindow::loadPage(int page)
{
    switch (page) {
    case PrefsPages::General:
        ReturnCB->setChecked(ReturnKeySelect);
        EnterCB->setChecked(EnterKeySelect);
        DClickSelectCB->setChecked(DoubleClickSelect);
        ConfirmDeleteCB->setChecked(ConfirmDelete);
        ColorFeedbackCB->setChecked(ColorFeedback);
        HelpTagsCB->setChecked(HelpTags);
        ResetDefaultCB->setChecked(ResetDefault);
        saveIPhotoPrefsCB->setChecked(saveIPhotoPrefs);
        // Keeps the stored value so that storePage can tell whether the user has just turned the
        // option on.
        tempSaveIPhotoPrefs = saveIPhotoPrefs;
        fillRegisterOnQuitPM();
        // Brings the popup's enabled state into line with the box just loaded; updateResetTips
        // does the same for the reset button.
        ResetDefaultCB_Action();
        updateResetTips();
        break;
    case PrefsPages::Startup:
        turnOn(StartUpRB, OnStartup, FDOnStartup);
        AttemptMountAtStartupCB->setChecked(AttemptMountAtStartup);
        newerCheckCB->setChecked(checkVersionAtStartup);
        break;
    case PrefsPages::Launch:
        turnOn(SelectRB, OnSelect, FDOnSelect);
        turnOn(onLaunchRB, QuitOnSelect2, FDQuitOnSelect2);
        break;
    case PrefsPages::DockMenu:
        // Box i mirrors bit i of DockMenuPrefs, so nine boxes use bits 0 to 8.
        for (int i = 0; i < int(DockMenuCB.size()); ++i)
            DockMenuCB[i]->setChecked(DockMenuPrefs & (1 << i));
        // Loading the boxes does not run their handlers, so the dependent box's enabled state is
        // set here.
        DockMenuCB_Action(0);
        break;
    case PrefsPages::ILifeApps:
        // The page edits these copies, and storePage writes them back. Cancel leaves the chosen
        // applications as they were.
        tempIPhotoApp = iPhotoApp;
        tempIMovieApp = iMovieApp;
        tempIDVDApp = iDVDApp;
        tempIWebApp = iWebApp;
        tempApertureApp = apertureApp;
        setiLifeIcons();
        break;
    case PrefsPages::ShvMenu:
        ShvMModeCB->setChecked(ShvMMode);
        ShvMLoginCB->setChecked(ShvMLogin);
        break;
    }
}

// The libraries that may be registered at quit; the stored one selected, when offered.
void PrefsWindow::fillRegisterOnQuitPM()
{
    // Cleared first, so reloading never stacks rows. With no libraries it stays empty, and
    // storePage then stores an empty registerOnQuitLib.
    registerOnQuitPM->clear();
    if (ListWindow()->libraryCount() < 1)
        return;
    const QList<RegisterOnQuitRows::Row> rows =
        RegisterOnQuitRows::rows(listRows(), App()->ListFolder, ListWindow()->defaultLibrary,
                                 [](const FolderItem& entry) { return App()->resolveAlias(entry, false); });
    for (const RegisterOnQuitRows::Row& row : rows)
        registerOnQuitPM->addItem(row.text, row.tag);
    // indexOf gives -1 when the stored library is not offered, which leaves nothing selected.
    registerOnQuitPM->setCurrentIndex(RegisterOnQuitRows::indexOf(rows, registerOnQuitLib));
}

void PrefsWindow::setPrefs(int page)
{
    try {
        // The page on show is remembered even when only one other page is stored.
        whichPrefsPage = PrefsPP->currentIndex();
        forPages(page, [this](int p) { storePage(p); });
        // Runs after every store, whether one page or all.
        App()->initLaunchButtonPics();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "PrefsWindow.setPrefs");
    }
}

void PrefsWindow::storePage(int page)
{
    switch (page) {
    case PrefsPages::General:
        ReturnKeySelect = ReturnCB->isChecked();
        EnterKeySelect = EnterCB->isChecked();
        DoubleClickSelect = DClickSelectCB->isChecked();
        ConfirmDelete = ConfirmDeleteCB->isChecked();
        ColorFeedback = ColorFeedbackCB->isChecked();
        HelpTags = HelpTagsCB->isChecked();
        ResetDefault = ResetDefaultCB->isChecked();
        // With no row selected, an empty path is stored.
        registerOnQuitLib = registerOnQuitPM->currentIndex() < 0 ? QString()
                                                                 : registerOnQuitPM->currentData().toString();
        saveIPhotoPrefs = saveIPhotoPrefsCB->isChecked();
        // The step runs only when the option goes from off to on, and only if a step has been set.
        if (saveIPhotoPrefs && !tempSaveIPhotoPrefs && savedPreferencesStep)
            savedPreferencesStep();
        break;
    case PrefsPages::Startup:
        OnStartup = firstOn(StartUpRB, OnStartup);
        AttemptMountAtStartup = AttemptMountAtStartupCB->isChecked();
        checkVersionAtStartup = newerCheckCB->isChecked();
        break;
    case PrefsPages::Launch:
        OnSelect = firstOn(SelectRB, OnSelect);
        QuitOnSelect2 = firstOn(onLaunchRB, QuitOnSelect2);
        // The fourth of the four launch buttons also sets the older flag.
        QuitOnSelect = QuitOnSelect2 == 3;
        break;
    case PrefsPages::DockMenu:
        DockMenuPrefs = 0;
        // Rebuilds the mask from zero. For example, boxes 0 and 2 checked give 1 + 4 = 5.
        for (int i = 0; i < int(DockMenuCB.size()); ++i) {
            if (DockMenuCB[i]->isChecked())
                DockMenuPrefs += 1 << i;
        }
        break;
    case PrefsPages::ILifeApps: {
        iPhotoApp = tempIPhotoApp;
        iMovieApp = tempIMovieApp;
        iDVDApp = tempIDVDApp;
        iWebApp = tempIWebApp;
        apertureApp = tempApertureApp;
        // Uses the creator code of the chosen iMovie. When there is no bundle or the code is
        // empty, "Hway" is stored.
        const QString code = iMovieApp && iMovieApp.exists() ? App()->getCreatorCode(iMovieApp) : QString();
        iMovieCreatorCode = code.isEmpty() ? QStringLiteral("Hway") : code;
        break;
    }
    case PrefsPages::ShvMenu:
        ShvMMode = ShvMModeCB->isChecked();
        ShvMLogin = ShvMLoginCB->isChecked();
        // Runs after ShvMLogin takes the box's value, so the login items follow it.
        storeLoginItem();
        break;
    }
}

// The setting and its box follow the login items: a change that could not be made
// is told and leaves them as the login items are.
void PrefsWindow::storeLoginItem()
{
    // Nothing is done when the login items already agree with the setting.
    if (App()->isAppInLoginItems(ShvMApp) == ShvMLogin)
        return;
    // The callback is given whether the item is present after the attempt, and sets both the
    // setting and the box from it.
    LoginItemStep::change(ShvMApp, ShvMLogin, this, [this](bool present) {
        ShvMLogin = present;
        ShvMLoginCB->setChecked(present);
    });
}

void PrefsWindow::setHelpTags(bool on)
{
    try {
        for (const PrefsHelpTags::Tag& tag : PrefsHelpTags::table()) {
            // Each table entry names a control by object name. A name with no such child throws,
            // and the throw ends the loop for all later entries.
            QWidget* control = findChild<QWidget*>(tag.control);
            if (!control)
                throw NilObjectException(tag.control);
            // A copyOf entry takes the tooltip another control already carries, so that control
            // must come earlier in the table. Carriage returns become newlines so the tooltip
            // breaks its lines.
            QString text = tag.copyOf.isEmpty() ? tag.text : findChild<QWidget*>(tag.copyOf)->toolTip();
            control->setToolTip(on ? text.replace(QLatin1Char('\r'), QLatin1Char('\n')) : QString());
        }
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "PrefsWindow.setHelpTags");
    }
}

void PrefsWindow::showVersionCheckRunning(bool running)
{
    PushButton1->setVisible(!running);
    VersionArrows->setVisible(running);
    CheckingST->setVisible(running);
}

// ---- actions that take effect at once -------------------------------------------

void PrefsWindow::HelpTagsCB_Action()
{
    // Takes effect at once in this sheet and in the list window. The setting itself waits for OK.
    const bool on = HelpTagsCB->isChecked();
    setHelpTags(on);
    ListWindow()->setHelpTags(on);
}

// "Libraries on unmounted drives" can change only while the list's libraries are in.
void PrefsWindow::DockMenuCB_Action(int)
{
    const bool listed = DockMenuCB[0]->isChecked();
    if (DockMenuCB[1]->isEnabled() != listed)
        DockMenuCB[1]->setEnabled(listed);
}

void PrefsWindow::ResetDefaultCB_Action()
{
    registerOnQuitPM->setEnabled(ResetDefaultCB->isChecked());
}

void PrefsWindow::resetTipsPB_Action()
{
    // Clears the suppression of every tip at once. The button is then disabled until the page is
    // loaded again.
    supressTipNonLibrary = false;
    supressTipEmptyFolder = false;
    supressTipWelcome = false;
    supressTipRegisterQuit = false;
    supressTipAmpersands = false;
    resetTipsPB->setEnabled(false);
}

void PrefsWindow::PushButton1_Action()
{
    // The box's value becomes the setting before the check is run, without waiting for OK.
    checkVersionAtStartup = newerCheckCB->isChecked();
    App()->versionCheck(true);
}

// The box shows whether Shelvana Menu runs (the key timer keeps it so); a click
// starts or quits it.
void PrefsWindow::ShvMModeCB_MouseUp()
{
    // The box does not toggle itself, so the handler flips it. The key timer later resets it from
    // whether the application is running.
    ShvMModeCB->setChecked(!ShvMModeCB->isChecked());
    if (ShvMModeCB->isChecked()) {
        // Launches only when the bundle exists as a directory.
        if (ShvMApp && ShvMApp.exists() && ShvMApp.isDirectory())
            Bundle::launch(ShvMApp.posixPath(), {}, true);
    } else {
        quitApp(ShvMCreatorCode, shvMQuitLimit);
    }
}

// ---- buttons and key timer ------------------------------------------------------

void PrefsWindow::OKPB_Action()
{
    setPrefs(PrefsPages::all);
    hide();
    // The list is refreshed keeping the selected entry by its name in cell 0. With no selection an
    // empty name is passed.
    const ListBox3* list = ListWindow()->LibraryList();
    const int selected = list->ListIndex();
    ListWindow()->RefreshList(selected >= 0 ? list->Cell(selected, 0) : QString(), false, true);
}

void PrefsWindow::CancelPB_Action()
{
    hide();
}

// With Command held every page goes back to its factory values, else the page on show.
void PrefsWindow::DefaultsPB_Action()
{
    // The page choice reads the Command key at the moment of the click.
    const int page = KeyState::commandKey() ? PrefsPages::all : whichPrefsPage;
    resetPrefs(page);
    // The controls are reloaded for the same pages, so they show the reset values.
    setPrefsControls(page);
}

void PrefsWindow::KeyTimer_Action()
{
    // The button's title shows, while Command is held, that Defaults would reset every page.
    DefaultsPB->setText(KeyState::commandKey() ? QStringLiteral("ALL Def.") : QStringLiteral("Defaults"));
    ShvMModeCB->setChecked(isAppRunning(ShvMCreatorCode));
}
