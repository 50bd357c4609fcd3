#pragma once

#include <QString>

class QWidget;

// Tells the user that a change to their files could not be made: the operation,
// the library it was for and the system's reason, in the warning dialog. The
// message goes to the warning log as well.
namespace FailureNotice {

// "Shelvana could not <operation> "<name>": <reason>.", the name as FileName shows
// it; without a reason (no call of the system failed) "… "<name>"." alone.
QString text(const QString& operation, const QString& name, const QString& reason);

// Shows the text over window (which is shown first; none for a free dialog) and
// waits for its OK.
void show(QWidget* window, const QString& operation, const QString& name, const QString& reason);

} // namespace FailureNotice
