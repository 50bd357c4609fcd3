#pragma once

class QString;

// Why a program cannot start, said where its user started it: on standard error, for a
// start from a terminal, and on the display through the notice the program sets, for a
// start from the desktop's menu, which shows no terminal. The program then ends.
namespace CannotStart {
// Shows the text on the display, where one can be had; else does nothing.
using Notice = void (*)(const QString& text);
void setNotice(Notice notice);
void say(const QString& text);
} // namespace CannotStart
