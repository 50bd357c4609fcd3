// Help with missing libraries, and relinking an entry (library/MissingLibrary.h).
#include "mainwindow/ListWindow.h"

#include "core/App.h"
#include "core/FailureNotice.h"
#include "core/MainModuleLog.h"
#include "core/WarningDlg.h"
#include "core/excetptionTracker.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "library/MissingLibrary.h"
#include "mainwindow/ListBox3.h"
#include "platform/ScriptRunner.h"

#include <QTextEdit>

using MainModule::makeLogEntry;

namespace {

// Button indices as the dialog reports them in result; they follow the order of the labels given
// to setControls below, OK first and Re-Link second.
enum MissingLibraryButton { OkButton = 0, RelinkButton = 1 };
// Added to the dialog's current width before the message is fitted.
constexpr int widerBy = 50;

// The folder the user picks for the moved library; nil when cancelled or when
// the answer names nothing that exists.
FolderItem askForRelocatedLibrary()
{
    const std::optional<QString> path = ScriptRunner::instance().run(QStringLiteral("ASchooseFolder"),
                                                                     {QStringLiteral("Choose the relocated Library.")});
    // An absent script result, or any answer that does not start with '/', gives a nil item, so
    // the caller treats it the same as a cancel.
    if (!path || !path->startsWith(u'/'))
        return {};
    const FolderItem folder(*path);
    // A path that does not resolve to an existing folder also gives nil, so callers never receive
    // an item for a missing folder.
    return folder.exists() ? folder : FolderItem();
}

} // namespace

void ListWindow::helpWithMissingLibrary(const FolderItem& aliasFile)
{
    try {
        // The location the alias last pointed to, in its shown form, is built into the message
        // text.
        const QString location = FileName::shown(MissingLibrary::lastKnownLocation(aliasFile));
        // The message carries the full text plus the headline and the occurrence numbers of the
        // words that get extra styling.
        const MissingLibrary::Message message = MissingLibrary::build(aliasFile.displayName(), location);
        makeLogEntry(QStringLiteral("Build Missing Library Window."), 0);
        class WarningDlg dialog(this);
        dialog.resize(dialog.width() + widerBy, dialog.height());
        dialog.mainWindowTitle = QStringLiteral("Missing Library");
        dialog.allowCopy = true;
        dialog.iconMode = WarningDlg::NoteIcon;
        dialog.setControls(QStringLiteral("OK,Re-Link,,;"));
        dialog.setDefault(OkButton);
        // OK is both default and cancel, so dismissing the dialog counts as OK and only a Re-Link
        // press leads to relinking.
        dialog.setCancel(OkButton);
        // fitToMessage puts the text into WarningMsgST, so the styleEFText calls after it need
        // that text to be in place first.
        dialog.fitToMessage(message.text);
        App()->styleEFText(dialog.WarningMsgST, message.headline, 1, true, false, false);
        // Only the chosen occurrence of each word is styled, at the index the message computed,
        // not every match in the text.
        App()->styleEFText(dialog.WarningMsgST, QStringLiteral("accidentally"), message.accidentallyOccurrence, false,
                           true, false);
        App()->styleEFText(dialog.WarningMsgST, QStringLiteral("are"), message.areOccurrence, false, true, false);
        makeLogEntry(QStringLiteral("Display Missing Library Window."), 0);
        // The list window is shown before the modal run so the dialog appears over it.
        show();
        dialog.ShowModal();
        makeLogEntry(QStringLiteral("Missing Library window closed."), 0);
        // A nil folder is passed, so relinkLibrary asks the user for the new location.
        if (dialog.result == RelinkButton)
            relinkLibrary(aliasFile, FolderItem());
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.helpWithMissingLibrary"));
    }
}

// A cancelled choice changes nothing; any other ends with the list rebuilt and the
// entry selected, relinked or not.
void ListWindow::relinkLibrary(const FolderItem& aliasFile, const FolderItem& folder)
{
    try {
        show();
        QString entryName, failure;
        // A nil alias skips relinking but still refreshes the list, with an empty entry name.
        if (aliasFile) {
            entryName = aliasFile.name();
            // A folder given by the caller is used as it is; otherwise the user picks one, and a
            // nil pick returns before any refresh.
            const FolderItem chosen = folder ? folder : askForRelocatedLibrary();
            if (!chosen)
                return;
            // Created before the relink so its error and reason cover the file calls made during
            // it.
            const FileCalls::FailureWatch watch;
            // The checks short-circuit: relink runs only for a directory that analyzeLib accepts,
            // and a failure is reported only when relink returns false and the watch holds a
            // nonzero error; any other refusal ends quietly with the refreshed list.
            if (analyzeLib(chosen, true) && chosen.isDirectory() && !MissingLibrary::relink(aliasFile, chosen)
                && watch.error() != 0)
                failure = watch.reason();
        }
        // Runs on every path past the cancel; focus returns to the list before any failure notice
        // is shown.
        RefreshList(entryName, false, true);
        LibraryList()->setFocus();
        if (!failure.isEmpty())
            FailureNotice::show(this, QStringLiteral("relink"), entryName, failure);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.relinkLibrary"));
    }
}
