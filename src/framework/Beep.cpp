/*
 * Plays the alert through a hook a test set; otherwise it plays the desktop's "bell" event sound,
 * and the toolkit's beep where that plays nothing.
 */
#include "framework/Beep.h"

#include "framework/EventSounds.h"

#include <QApplication>
#include <utility>

namespace {
std::function<void()>& hook()
{
    // A function-local static, so the hook exists at its first use.
    static std::function<void()> theHook;
    return theHook;
}
} // namespace

void Beep::beep()
{
    if (hook()) {
        hook()();
        return;
    }
    if (!EventSounds::playEvent("bell"))
        QApplication::beep();
}

std::function<void()> Beep::setHook(std::function<void()> newHook)
{
    return std::exchange(hook(), std::move(newHook));
}
