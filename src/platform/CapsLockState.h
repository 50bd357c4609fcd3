#pragma once

// Whether Caps Lock is on, as the X server's keyboard says (its Lock modifier). Off
// when there is no X11 display.
namespace CapsLockState {
bool isOn();
}
