#pragma once

#include <QString>
#include <functional>

// A quit request from the system (SIGTERM, SIGINT or SIGHUP) reaches the event loop
// as a call of quit with the signal's name, so that the program's quit clean-up
// runs as for any quit, knowing that no user asked for it. When the event loop has not
// taken the request up a few seconds later (the main thread is stuck), the signal ends
// the program as it would without a handler, with a line on standard error.
namespace QuitSignals {
void install(std::function<void(const QString& why)> quit);
}
