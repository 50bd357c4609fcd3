// The name is kept as the design gives it, spelling and all.
#pragma once

#include "framework/RuntimeException.h"

#include <QString>

// Keeps the trail of handler names that each exception passes on its way out.
// Every handler ends with
//     catch (RuntimeException& e) { excetptionTracker::escalate(e, "Class.method"); }
// which adds one line to the trail and rethrows the same object.
namespace excetptionTracker {

// Appends a line end, two blanks per exception recorded so far, and the trail
// name, then rethrows the exception being handled. Call it only inside a catch.
[[noreturn]] void escalate(RuntimeException& e, const QString& trailName);

QString appStack(const RuntimeException& e); // "" when none is stored
void setAppStack(RuntimeException& e, const QString& trail);
int registeredCount(); // exceptions with a trail so far

// The name of the exception's kind, e.g. "NilObjectException".
QString exceptionType(const RuntimeException& e);

} // namespace excetptionTracker
