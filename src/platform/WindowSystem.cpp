/*
 * Tells which process owns the desktop's active window and asks the window manager to bring a
 * given process's windows forward. A call that needs the desktop opens its own short-lived X
 * connection through Ewmh, which reads the EWMH root properties and each window's _NET_WM_PID;
 * when no connection opens, only this program's own windows, seen through Qt, count. instance()
 * returns a fake set by setInstance() in place of the desktop one.
 */
#include "platform/WindowSystem.h"

#include <QApplication>
#include <QWidget>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace {

// Qt's active window comes first, else the first visible top-level window in Qt's list; false only
// when none is shown.
bool activateOwnWindow()
{
    QWidget* window = QApplication::activeWindow();
    if (!window) {
        for (QWidget* candidate : QApplication::topLevelWidgets()) {
            if (candidate->isVisible() && candidate->isWindow()) {
                window = candidate;
                break;
            }
        }
    }
    if (!window)
        return false;
    window->showNormal();
    window->raise();
    window->activateWindow();
    return true;
}

// A connection to the X server with the EWMH atoms; isOpen() is false without X11.
class Ewmh {
public:
    Ewmh()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        m_connection = xcb_connect(nullptr, &m_screen);
        if (xcb_connection_has_error(m_connection))
            return;
        // m_open turns true only once the EWMH atoms were read; a connection that opened but
        // failed here is still closed by the destructor.
        if (!xcb_ewmh_init_atoms_replies(&m_ewmh, xcb_ewmh_init_atoms(m_connection, &m_ewmh), nullptr))
            return;
        m_open = true;
    }
    ~Ewmh()
    {
        if (m_open)
            xcb_ewmh_connection_wipe(&m_ewmh);
        if (m_connection)
            xcb_disconnect(m_connection);
    }
    Ewmh(const Ewmh&) = delete;
    Ewmh& operator=(const Ewmh&) = delete;

    bool isOpen() const { return m_open; }

    // 0 when the window has no readable _NET_WM_PID, which activeProcess passes on as no process
    // known.
    qint64 pidOf(xcb_window_t window)
    {
        uint32_t pid = 0;
        if (!xcb_ewmh_get_wm_pid_reply(&m_ewmh, xcb_ewmh_get_wm_pid(&m_ewmh, window), &pid, nullptr))
            return 0;
        return pid;
    }

    qint64 activePid()
    {
        xcb_window_t active = XCB_NONE;
        if (!xcb_ewmh_get_active_window_reply(&m_ewmh, xcb_ewmh_get_active_window(&m_ewmh, m_screen), &active, nullptr)
            || active == XCB_NONE)
            return 0;
        return pidOf(active);
    }

    // Every client window whose pid matches gets a request, not just the first; true when at least
    // one did.
    bool activate(qint64 pid)
    {
        xcb_ewmh_get_windows_reply_t clients;
        if (!xcb_ewmh_get_client_list_reply(&m_ewmh, xcb_ewmh_get_client_list(&m_ewmh, m_screen), &clients, nullptr))
            return false;
        bool found = false;
        for (uint32_t i = 0; i < clients.windows_len; ++i) {
            const xcb_window_t window = clients.windows[i];
            if (pidOf(window) != pid)
                continue;
            // Source 2: the request comes from a pager-like tool acting for the user.
            xcb_ewmh_request_change_active_window(&m_ewmh, m_screen, window, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
                                                  XCB_CURRENT_TIME, XCB_NONE);
            found = true;
        }
        xcb_ewmh_get_windows_reply_wipe(&clients);
        xcb_flush(m_connection);
        return found;
    }

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_ewmh_connection_t m_ewmh{};
    int m_screen = 0;
    bool m_open = false;
};

class DesktopWindowSystem : public WindowSystem {
public:
    qint64 activeProcess() override
    {
        Ewmh ewmh;
        if (ewmh.isOpen())
            return ewmh.activePid();
        // Without X11 this program is the front process exactly while Qt has one of its windows
        // active.
        return QApplication::activeWindow() ? qint64(::getpid()) : 0;
    }

    bool activateProcess(qint64 pid) override
    {
        if (pid == ::getpid())
            return activateOwnWindow();
        Ewmh ewmh;
        return ewmh.isOpen() && ewmh.activate(pid);
    }
};

WindowSystem* fakeInstance = nullptr;

} // namespace

WindowSystem& WindowSystem::instance()
{
    static DesktopWindowSystem desktop;
    // The desktop instance is built on the first call even while a fake is set.
    return fakeInstance ? *fakeInstance : desktop;
}

void WindowSystem::setInstance(WindowSystem* fake)
{
    fakeInstance = fake;
}
