#include "platform/CapsLockState.h"

#include <QtGlobal>
#include <memory>

#include <X11/XKBlib.h>

namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// One connection for the whole run, opened at the first question; none without X11.
Display* display()
{
    static const std::unique_ptr<Display, DisplayCloser> connection(
        qEnvironmentVariableIsEmpty("DISPLAY") ? nullptr : XOpenDisplay(nullptr));
    return connection.get();
}

} // namespace

bool CapsLockState::isOn()
{
    Display* connection = display();
    XkbStateRec state;
    if (!connection || XkbGetState(connection, XkbUseCoreKbd, &state) != Success)
        return false;
    return (state.locked_mods & LockMask) != 0;
}
