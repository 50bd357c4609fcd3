#pragma once

#include <QObject>
#include <functional>

// Work that must not run under a modal window (a sheet or a question): the command
// that shows one holds on to what it asked about until the window closes, so work
// that rebuilds what it asked about waits. run() does the work at once when no
// modal window is up and nothing waits; otherwise the work waits, in the order it
// came, until the last modal window has closed. Work whose context is gone by then
// is dropped.
namespace AfterModal {
void run(QObject* context, std::function<void()> work);
// Work also waits while `object` lives, as it waits for a modal window: for what
// holds on to what it shows as a modal window does without being one (an editor
// open on a row's name, which only the user ends). What waited runs once the
// object is gone, after the event that ended it.
void waitWhileAlive(QObject* object);
// Runs a modal window's own loop (showModal returns once the window is hidden) so
// that work waits until that loop has returned, not only until the window is hidden:
// for a window that its users hide from inside its loop before they queue work that
// opens a window of its own. Loops nest; the work runs after the outermost.
void throughLoop(const std::function<void()>& showModal);
}
