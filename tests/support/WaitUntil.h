#pragma once

#include <QtCore/qtestsupport_core.h>
#include <functional>

// How long a test waits for what arrives later: a timer's tick, a thread's result, a
// window the window system shows, an object deleted later. A wait ends as soon as its
// condition holds, so the bound costs nothing when all is well; it is generous because a
// loaded machine or the sanitizer build runs many times slower than an idle one.
inline constexpr int waitBoundMs = 30000;

// Runs the event loop until the condition holds or the bound has passed; answers the
// condition.
inline bool waitUntil(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, waitBoundMs);
}
