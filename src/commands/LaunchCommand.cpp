#include "commands/LaunchCommand.h"

#include "core/MainModulePrefs.h"

namespace {
enum OnSelectMode { DoNothing = 0, Ask = 1, QuitWithoutAsking = 2 };
}

LaunchCommand::LaunchCommand(LaunchHost& host, LaunchFields& fields, bool nested)
    : host(host), fields(fields), nested(nested)
{
}

QString LaunchCommand::questionFor(LaunchApp app)
{
    if (app == LaunchApp::iPhoto)
        return QStringLiteral("iPhoto is already running.  Would you like to quit iPhoto now and re-launch it "
                              "with the selected Library?");
    const QString name = applicationName(app);
    return QStringLiteral("%1 is already running.  Quit %1 and re-launch with selected iPhoto Library?").arg(name);
}

void LaunchCommand::run(const LaunchKeys& eventKeys)
{
    // A press of any kind ends the wait of a newly added library for its launch.
    host.stopLauncherTimer();
    if (!unlockSelectedRow())
        return;
    if (!fields.launchFromCM) {
        fields.withControl = eventKeys.control;
        fields.withOption = eventKeys.option;
        fields.withShift = eventKeys.shift;
    }
    const bool shiftAlone = fields.withShift && !fields.withOption && !fields.withControl;
    const LaunchTarget target = targetFor(fields.withOption, fields.withControl, fields.withShift,
                                          shiftAlone && host.apertureFound());
    const QString code = creatorCodeOf(target.app);
    if (target.named && !host.mayRegister(target.app, fields.useDefaultLibrary))
        return;
    if (host.isAppRunning(code) && !eventKeys.command && !handleRunningTarget(target, code))
        return;
    if (target.named)
        host.launch(target.app, fields.useDefaultLibrary);
    fields.withControl = fields.withOption = fields.withShift = false;
    if (host.infoListHasFocus() && target.app == LaunchApp::iPhoto && target.named && !eventKeys.command)
        host.showAlbumInIPhoto();
    const int row = host.selectedRow();
    host.refreshList(row >= 0 ? host.cell(row, 0) : QString());
}

// Step 1: a locked row goes on only with its right password, or once its password
// was removed in the sheet.
bool LaunchCommand::unlockSelectedRow()
{
    const int row = host.selectedRow();
    if (row < 0 || !MainModule::bVal(host.cell(row, 4)))
        return true;
    const int unlocked = host.unlockSelectedRow();
    if (unlocked < 0)
        return false;
    host.setCell(unlocked, 4, QStringLiteral("False"));
    host.showUnlocked();
    return true;
}

// Step 4: answers true when the launch goes on (the same library is in use), false
// when the press stops here (nothing to do, refused, or pressed again).
bool LaunchCommand::handleRunningTarget(const LaunchTarget& target, const QString& code)
{
    const int row = host.selectedRow();
    const QString wanted = (fields.useDefaultLibrary || row >= 0) ? host.wantedLibrary(fields.useDefaultLibrary, row)
                                                                  : QString();
    const QString inUse = host.currentLibrary(code);
    // An unknown library on either side counts as another library. Paths compare
    // exactly: folders whose names differ only in letter case are two libraries here.
    if (!wanted.isEmpty() && !inUse.isEmpty() && wanted == inUse) {
        host.bringToFront(code);
        return true;
    }
    if (nested) {
        host.beep();
        return false;
    }
    // The press made again after the quit is to find the library chosen for this one.
    const bool forRow = !fields.useDefaultLibrary && row >= 0;
    if (forRow)
        host.noteSelectedLibrary();
    const auto stillChosen = [this, forRow] { return !forRow || host.selectNotedLibraryAgain(); };
    switch (MainModule::OnSelect) {
    case Ask: {
        const LaunchHost::Answer answer = host.ask(questionFor(target.app));
        if (answer.dontAskAgain)
            MainModule::OnSelect = QuitWithoutAsking;
        if (!answer.ok)
            return false;
        if (!host.quitApp(code)) {
            host.beep();
            return false;
        }
        if (!stillChosen())
            return false;
        host.showReadyFace();
        if (target.app != LaunchApp::iPhoto) {
            const TargetFlags flags = flagsFor(target.app);
            fields.withOption = flags.option;
            fields.withControl = flags.control;
            fields.withShift = flags.shift;
        }
        const bool savedFromCM = fields.launchFromCM;
        fields.launchFromCM = true;
        struct Restore {
            LaunchFields& f;
            bool fromCM;
            ~Restore()
            {
                f.withControl = f.withOption = f.withShift = false;
                f.launchFromCM = fromCM;
            }
        } restore{fields, savedFromCM};
        host.pressAgain();
        return false;
    }
    case QuitWithoutAsking:
        if (!host.quitApp(code)) {
            host.beep();
        } else if (stillChosen()) {
            host.showReadyFace();
            host.pressAgain();
        }
        return false;
    default: return false;
    }
}
