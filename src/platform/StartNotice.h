#pragma once

class QString;

// The notice a program that cannot start shows on the X display, for a user who started
// it from the desktop's menu and sees no terminal. It is drawn with the display's own
// connection and font, on the calling thread: it needs no thread, no more than one file
// and little memory, which is what a limit that stops the start leaves. It waits until
// the user closes it (a click, a key, or the window's close button). Without a display
// it shows nothing.
namespace StartNotice {
void show(const QString& text);
}
