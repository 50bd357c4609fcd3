#pragma once

// Failures the user does not see go to the warning log: stderr as always, and
// "SV Log" too while the activity log is on. install() routes Qt's warnings so; a
// warning of another thread reaches "SV Log" through the main thread's event loop,
// which alone writes the log and reads its mode.
namespace WarningLog {
void install();
}
