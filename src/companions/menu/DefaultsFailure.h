#pragma once

#include <QString>

class QWidget;
namespace FileCalls {
class FailureWatch;
}

// Tells the user that a change to Shelvana Menu's preferences did not reach the
// disk: what the change was, the preferences file and the reason, in a message box.
// The text goes to the warning log as well.
namespace DefaultsFailure {

// "Shelvana Menu could not save <what> in "<file>": <why>." and then `after`,
// when given; without a why "… "<file>"." alone.
QString text(const QString& what, const QString& why, const QString& after = {});

// The reason of a write that failed: the system's, when one of its calls failed
// under watch, else the write's own error.
QString reason(const FileCalls::FailureWatch& watch, const QString& error);

// Shows the text over window (none for a free box) and waits for its OK.
void tell(QWidget* window, const QString& text);

} // namespace DefaultsFailure
