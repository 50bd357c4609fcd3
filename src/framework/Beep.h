#pragma once

#include <functional>

// The system's alert sound. Tests put a hook in its place (to count beeps).
namespace Beep {
void beep();
// An empty hook restores the real sound. Answers the hook that was in place.
std::function<void()> setHook(std::function<void()> hook);
}
