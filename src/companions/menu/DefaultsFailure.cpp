/*
 * Builds the wording of a failed preferences save and shows it both in the warning log and in a
 * message box. The reason prefers the system call's failure, recorded by a FailureWatch, over the
 * write's own error string.
 */
#include "companions/menu/DefaultsFailure.h"

#include "companions/menu/MenuDefaults.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/MessageBox.h"

namespace DefaultsFailure {

QString text(const QString& what, const QString& why, const QString& after)
{
    QString message =
        QStringLiteral("Shelvana Menu could not save %1 in \"%2\"").arg(what, FileName::shown(MenuDefaults::file()));
    message += why.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + why + u'.';
    return after.isEmpty() ? message : message + u' ' + after;
}

QString reason(const FileCalls::FailureWatch& watch, const QString& error)
{
    // The watch's reason wins whenever it has one, even if error is also set.
    return watch.reason().isEmpty() ? error : watch.reason();
}

void tell(QWidget* window, const QString& text)
{
    qWarning("%s", qUtf8Printable(text));
    MessageBox::show(text, window);
}

} // namespace DefaultsFailure
