#pragma once

// Whether Caps Lock is on, as the X server's keyboard says (its locked modifiers).
// Off when there is no X11 display.
namespace CapsLockState {
bool isOn();
}
