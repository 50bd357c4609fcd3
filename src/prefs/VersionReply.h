#pragma once

#include <QByteArray>
#include <QString>

// The answer of the version check: the maker's server sends "~"-separated text
// whose second field is the newest release's number on the scale of the running
// program's numeric version (138 for 1.3.8).
namespace VersionReply {

enum class Outcome { Newer, UpToDate, Failure };

// exitCode is the fetching program's exit status (non-zero also for an HTTP error
// status); output is what it printed.
Outcome evaluate(int exitCode, const QByteArray& output, int numericVersion);

// A newer release is always reported; the other outcomes only to a user who asked.
bool isReported(Outcome outcome, bool verbose);

// Field 2 read as a number, as the framework's Val would: its leading number, its
// fraction dropped; 0 when it has none or there is no field 2.
int releaseNumber(const QByteArray& output);

// "http://<host>/TempImages/cv", or "" when host (a name or address, optionally
// with ":port") would make any other address.
QString address(const QString& host);

} // namespace VersionReply
