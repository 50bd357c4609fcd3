/*
 * Runs the version check as a curl child process and turns its result into a modal report. check()
 * starts curl, or calls finishAsFailed at once when the address is empty. When the process
 * finishes, Event_Completed turns off both sheets' running indicators and evaluates the reply with
 * VersionReply. For an outcome worth reporting, it hides the About and Prefs sheets, shows the
 * main window and queues reportVersionCheck until the About sheet's modal loop has returned.
 * reportFor chooses each outcome's icon, message, buttons and default and cancel indices, and the
 * report dialog reads and writes the startup-check preference.
 */
#include "prefs/VersionCurler.h"

#include "core/App.h"
#include "core/AppEvents.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleUtilities.h"
#include "core/WarningDlg.h"
#include "core/excetptionTracker.h"
#include "framework/AfterModal.h"
#include "mainwindow/ListWindow.h"
#include "platform/Desktop.h"
#include "prefs/AboutWindow.h"
#include "prefs/PrefsWindow.h"
#include "prefs/SiteAddresses.h"

#include <QCheckBox>
#include <QLabel>
#include <memory>

namespace {

// Appended to the button list of every report, so each report carries the startup-check caption
// whatever the outcome.
const QString checkBoxCaption = QStringLiteral(";Always check for newer version at startup");

// One report's dialog settings: defaultButton and cancelButton index the captions in buttons, 0
// being the first, as reportVersionCheck's test of result == 0 for Yes relies on.
struct Report {
    WarningDlg::IconMode iconMode;
    QString message;
    QString buttons;
    int defaultButton;
    int cancelButton;
};

Report reportFor(VersionReply::Outcome outcome)
{
    using VersionReply::Outcome;
    switch (outcome) {
    // Yes is both default (0) and No thanks the cancel (1), so Escape declines the visit.
    case Outcome::Newer:
        return {WarningDlg::NoteIcon,
                QStringLiteral("A newer version of Shelvana is now available.  Would you like to visit the Shelvana "
                               "Website now to check it out?"),
                QStringLiteral("Yes,No thanks") + checkBoxCaption, 0, 1};
    // The message quotes the About sheet's version and build labels as "version (build)", two line
    // breaks after the first sentence; the single OK button is both default and cancel.
    case Outcome::UpToDate: {
        const class AboutWindow* about = AboutWindow();
        return {WarningDlg::NoteIcon,
                QStringLiteral("You are already using the latest version of Shelvana:") + MainModule::CR(2)
                    + QStringLiteral("  ") + about->VersionST->text() + QStringLiteral(" (") + about->BuildST->text()
                    + QStringLiteral(")"),
                QStringLiteral("OK") + checkBoxCaption, 0, 0};
    }
    // Failure leaves the switch and falls to the caution report below.
    case Outcome::Failure: break;
    }
    return {WarningDlg::CautionIcon,
            QStringLiteral("An error occurred attempting to contact the Shelvana website.  Check your Internet "
                           "connection and try again later."),
            QStringLiteral("OK") + checkBoxCaption, 0, 0};
}

} // namespace

namespace {
// The reply is a version number; more than this is no reply.
constexpr qint64 replyLimit = 64 * 1024;
}

VersionCurler::VersionCurler(QObject* parent) : ChildProcess(parent)
{
    // Caps the output collected from curl at replyLimit (64 KiB).
    setOutputLimit(replyLimit);
    // Every end of curl, successful or not, goes through Event_Completed.
    connect(this, &ChildProcess::finished, this, &VersionCurler::Event_Completed);
}

void VersionCurler::check(const QString& address)
{
    // An empty address is what VersionReply::address returns for an unusable host; curl is not
    // started for it. -f makes curl exit non-zero on an HTTP error status, so evaluate sees
    // Failure; -m 10 bounds the whole transfer to ten seconds.
    if (address.isEmpty())
        finishAsFailed();
    else
        start(QStringLiteral("curl"), {QStringLiteral("-f"), QStringLiteral("-m"), QStringLiteral("10"), address});
}

void VersionCurler::Event_Completed()
{
    try {
        // The indicators are cleared before evaluation, so they stop even when the outcome is not
        // reported.
        showVersionCheckRunning(false);
        const VersionReply::Outcome outcome = VersionReply::evaluate(exitCode(), output(), App()->numericVersion);
        // A check the user did not ask for (verbose false) stays silent unless a newer release
        // exists.
        if (!VersionReply::isReported(outcome, verbose))
            return;
        // Both sheets are hidden and the main window shown because the report is parented to the
        // main list window.
        AboutWindow()->hide();
        PrefsWindow()->hide();
        showMainWindow();
        // A report while the About sheet was shown modally waits until its loop has returned.
        AfterModal::run(AboutWindow(), [outcome] { reportVersionCheck(outcome); });
    } catch (RuntimeException& e) {
        // Any RuntimeException from evaluation or the sheets is escalated under this handler's
        // name rather than left to leave the slot.
        excetptionTracker::escalate(e, "VersionCurler.Completed");
    }
}

void showVersionCheckRunning(bool running)
{
    AboutWindow()->showVersionCheckRunning(running);
    PrefsWindow()->showVersionCheckRunning(running);
}

void reportVersionCheck(VersionReply::Outcome outcome)
{
    const Report report = reportFor(outcome);
    // The unique_ptr owns the dialog, which is destroyed when this function returns, after its
    // result and check box have been read.
    auto dialog = std::make_unique<class WarningDlg>(ListWindow());
    dialog->iconMode = report.iconMode;
    dialog->fitToMessage(report.message);
    dialog->setDefault(report.defaultButton);
    dialog->setCancel(report.cancelButton);
    dialog->setControls(report.buttons);
    // The check box starts from the startup-check preference, and its state after the modal loop
    // is written back whichever button closed the dialog.
    dialog->dontAskCB->setChecked(MainModule::checkVersionAtStartup);
    dialog->ShowModal();
    MainModule::checkVersionAtStartup = dialog->dontAskCB->isChecked();
    // Only Yes (button 0) of a Newer report opens the home page; for the other outcomes button 0
    // is just OK.
    if (outcome == VersionReply::Outcome::Newer && dialog->result == 0)
        Desktop::openAddress(SiteAddresses::homePage);
}
