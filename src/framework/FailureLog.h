#pragma once

#include <QString>

// A failure the user may never see still says why: the reason goes to the warning
// log where it is found, and to the caller through `error` when it asks for it. A
// caller that is handed the reason adds a line of its own only for what follows from
// it, never the reason again.
namespace FailureLog {

// Logs why, fills *error with it and answers false: `return fail(error, why);`.
bool fail(QString* error, const QString& why);

// The system's reason for a call on a path that failed with error, naming the path
// that refused as every text shows a name (FileName::shown): "<path>: <the system's text>".
QString reasonAt(const QString& path, int error);

} // namespace FailureLog
