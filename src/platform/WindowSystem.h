#pragma once

#include <QtGlobal>

// Which process owns the active window, and making a process's window active.
// The desktop's own answers come from X11 (_NET_ACTIVE_WINDOW, _NET_WM_PID).
// Without X11 only this program's windows are known: it is the front process
// while one of them is active, and only it can be brought to the front. Tests
// may put a fake in place.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    virtual qint64 activeProcess() = 0;           // 0 when none is known
    virtual bool activateProcess(qint64 pid) = 0; // answers whether a window was found

    static WindowSystem& instance();
    static void setInstance(WindowSystem* fake); // nullptr restores the desktop's
};
