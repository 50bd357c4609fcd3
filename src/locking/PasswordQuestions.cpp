/*
 * Builds each question as a fresh WarningDlg, brings the list window forward, shows the dialog
 * modally and maps the index of the pressed button to a bool.
 */
#include "locking/PasswordQuestions.h"

#include "core/WarningDlg.h"
#include "mainwindow/ListWindow.h"

namespace {
const QString twoLines = QStringLiteral("\r\r");
} // namespace

bool PasswordQuestions::deleteForgottenLibrary(const QString& name)
{
    const QString message =
        QStringLiteral("In order to reset the forgotten password for the Library \"%1\", you must first delete the "
                       "Library from the Library List.")
            .arg(name)
        + twoLines
        + QStringLiteral("You can then add it back to the Library List and (optionally) assign it a new password.")
        + twoLines + QStringLiteral("Do you want to delete this Library from the Library List now?");
    class WarningDlg dlg;
    dlg.fitToMessage(message);
    dlg.iconMode = WarningDlg::StopIcon;
    dlg.setDefault(0);
    // Default and cancel both go to button 0, Cancel, so neither Return nor Escape deletes; only
    // result 1, Delete, gives true.
    dlg.setCancel(0);
    dlg.setControls(QStringLiteral("Cancel,Delete;"));
    ListWindow()->show();
    dlg.ShowModal();
    return dlg.result == 1;
}

bool PasswordQuestions::quitIPhotoAndLock()
{
    class WarningDlg dlg;
    dlg.fitToMessage(QStringLiteral("This Library is currently in use by iPhoto.  Would you like to quit iPhoto now "
                                    "and lock the Library?"));
    dlg.iconMode = WarningDlg::CautionIcon;
    dlg.setDefault(0);
    dlg.setCancel(1); // Escape must not quit anything
    dlg.setControls(QStringLiteral("Yes,No,,;"));
    ListWindow()->show();
    // Shown within the list window; only result 0, Yes, gives true, so No and Escape (both 1) give
    // false.
    dlg.ShowModalWithin(ListWindow());
    return dlg.result == 0;
}
