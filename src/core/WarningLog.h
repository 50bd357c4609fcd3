#pragma once

// Failures the user does not see go to the warning log: stderr as always, and
// "SV Log" too while the activity log is on. install() routes Qt's warnings so;
// warnings from other threads reach stderr only.
namespace WarningLog {
void install();
}
