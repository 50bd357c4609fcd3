#pragma once

// A quit request from the system (SIGTERM, SIGINT or SIGHUP) ends the event loop
// the ordinary way, so that the program's quit clean-up runs as for any quit.
namespace QuitSignals {
void install();
}
