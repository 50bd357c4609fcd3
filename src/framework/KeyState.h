#pragma once

#include <QString>
#include <Qt>
#include <optional>

// The modifier keys held now, in the Mac's terms: Command is Ctrl, Option is
// Alt, Control is Meta, Shift is Shift; and whether Caps Lock is on. Qt does not
// tell the caps-lock state: the desktop's answer comes through a source the
// platform layer installs (none: off). Tests set the keys they need.
namespace KeyState {
Qt::KeyboardModifiers modifiers(); // all held now, in Qt's terms
bool commandKey();
bool optionKey();
bool controlKey();
bool shiftKey();
// The same keys as one look at the keyboard (modifiers()) found them: each call above
// asks the desktop anew (but while a OneLook lives), so several keys asked together
// come from one look.
bool commandKey(Qt::KeyboardModifiers held);
bool optionKey(Qt::KeyboardModifiers held);
bool controlKey(Qt::KeyboardModifiers held);
bool shiftKey(Qt::KeyboardModifiers held);
bool capsLockKey();
// The names of the Command and Option keys as the menus show them here ("Ctrl", "Alt").
QString commandKeyName();
QString optionKeyName();
// While one lives, every question about the modifier keys asked on the main thread is
// answered from one look at the keyboard, taken at the first: a whole update of the
// window's buttons and menus asks the desktop once. The outermost one decides.
class OneLook {
public:
    OneLook();
    ~OneLook();
    OneLook(const OneLook&) = delete;
    OneLook& operator=(const OneLook&) = delete;

private:
    bool m_outermost;
};
void setFake(std::optional<Qt::KeyboardModifiers> held); // nullopt reads the keyboard again
void setFakeCapsLock(std::optional<bool> on);            // nullopt reads the keyboard again
void setCapsLockSource(bool (*isOn)());
}
