#pragma once

#include <QString>

class QKeyEvent;

// Keys as the program's key handlers receive them: one character, with the
// classic control codes for the keys that have no text of their own
// (Return 13, Enter 3, Tab 9, Backspace 8, Escape 27, forward Delete 127,
// Left 28, Right 29, Up 30, Down 31, Home 1, End 4, Page Up 11, Page Down 12).
namespace MacKeys {
QString keyString(const QKeyEvent& event);
// A modifier or lock key pressed alone (Shift, Control, Alt, Meta, Caps Lock ...):
// on the Mac that is no key event, so no key handler sees it.
bool isModifierAlone(const QKeyEvent& event);
}
