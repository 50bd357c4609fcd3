/*
 * Formats a failure message and shows it in a stop-icon warning dialog with a single copyable OK
 * button, which serves as both the default and the cancel button.
 */
#include "core/FailureNotice.h"

#include "core/WarningDlg.h"
#include "framework/FileName.h"

namespace FailureNotice {
QString text(const QString& operation, const QString& name, const QString& reason)
{
    const QString failed = QStringLiteral("Shelvana could not %1 \"%2\"").arg(operation, FileName::shown(name));
    return reason.isEmpty() ? failed + u'.' : failed + QStringLiteral(": ") + reason + u'.';
}

void show(QWidget* window, const QString& operation, const QString& name, const QString& reason)
{
    const QString message = text(operation, name, reason);
    // The message is logged before the dialog opens, so it stands in the log even if the dialog is
    // never answered.
    qWarning("%s", qUtf8Printable(message));
    class WarningDlg sheet(window);
    sheet.iconMode = WarningDlg::StopIcon;
    sheet.allowCopy = true;
    sheet.setControls(QStringLiteral("OK,,,;"));
    sheet.setDefault(0);
    sheet.setCancel(0);
    sheet.fitToMessage(message);
    if (!window)
        return sheet.ShowModal();
    window->show();
    sheet.ShowModalWithin(window);
}

} // namespace FailureNotice
