#include "platform/WindowSystem.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace {

// How long a window manager gets to answer a request for a window's frame.
constexpr int frameExtentsWaitMs = 200;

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
        if (!xcb_ewmh_init_atoms_replies(&m_ewmh, xcb_ewmh_init_atoms(m_connection, &m_ewmh),
                                         nullptr))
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
        if (!xcb_ewmh_get_active_window_reply(
                &m_ewmh, xcb_ewmh_get_active_window(&m_ewmh, m_screen), &active, nullptr)
            || active == XCB_NONE)
            return 0;
        return pidOf(active);
    }

    bool activate(qint64 pid)
    {
        xcb_ewmh_get_windows_reply_t clients;
        if (!xcb_ewmh_get_client_list_reply(
                &m_ewmh, xcb_ewmh_get_client_list(&m_ewmh, m_screen), &clients, nullptr))
            return false;
        bool found = false;
        for (uint32_t i = 0; i < clients.windows_len; ++i) {
            const xcb_window_t window = clients.windows[i];
            if (pidOf(window) != pid)
                continue;
            // Source 2: the request comes from a pager-like tool acting for the user.
            xcb_ewmh_request_change_active_window(&m_ewmh, m_screen, window,
                                                  XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
                                                  XCB_CURRENT_TIME, XCB_NONE);
            found = true;
        }
        xcb_ewmh_get_windows_reply_wipe(&clients);
        xcb_flush(m_connection);
        return found;
    }

    // Asks the window manager for the frame it will put around a window not mapped yet.
    std::optional<QMargins> frameExtents(xcb_window_t window)
    {
        if (!supports(m_ewmh._NET_REQUEST_FRAME_EXTENTS))
            return std::nullopt;
        xcb_ewmh_request_frame_extents(&m_ewmh, m_screen, window);
        xcb_flush(m_connection);
        const QDeadlineTimer deadline(frameExtentsWaitMs);
        do {
            xcb_ewmh_get_extents_reply_t extents;
            if (xcb_ewmh_get_frame_extents_reply(&m_ewmh, xcb_ewmh_get_frame_extents(&m_ewmh, window), &extents,
                                                 nullptr))
                return QMargins(int(extents.left), int(extents.top), int(extents.right), int(extents.bottom));
            QThread::msleep(5);
        } while (!deadline.hasExpired());
        return std::nullopt;
    }

private:
    bool supports(xcb_atom_t atom)
    {
        xcb_ewmh_get_atoms_reply_t supported;
        if (!xcb_ewmh_get_supported_reply(&m_ewmh, xcb_ewmh_get_supported(&m_ewmh, m_screen), &supported, nullptr))
            return false;
        const bool found = std::find(supported.atoms, supported.atoms + supported.atoms_len, atom)
            != supported.atoms + supported.atoms_len;
        xcb_ewmh_get_atoms_reply_wipe(&supported);
        return found;
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_ewmh_connection_t m_ewmh {};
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

std::optional<QMargins> WindowSystem::frameExtents(QWidget* window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    Ewmh ewmh;
    return ewmh.isOpen() ? ewmh.frameExtents(xcb_window_t(window->winId())) : std::nullopt;
}

WindowSystem& WindowSystem::instance()
{
    static DesktopWindowSystem desktop;
    return fakeInstance ? *fakeInstance : desktop;
}

void WindowSystem::setInstance(WindowSystem* fake)
{
    fakeInstance = fake;
}
