/*
 * Tells a window's owner when the room the window has on the desktop may have changed. follow()
 * creates a Follower parented to the window, so it lives as long as the window and watches its
 * events. At the first Show it takes the window's QWindow, follows its screen changes and listens
 * to the current screen's usable-area changes. On a screen change, the old screen's listener is
 * swapped for the new one before the callback runs.
 */
#include "framework/ScreenRoom.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// Owned by its window. Its window system handle exists once the window is shown.
class Follower : public QObject {
public:
    Follower(QWidget* window, std::function<void()> changed) : QObject(window), m_changed(std::move(changed))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // m_handle is a QPointer: if the QWindow is destroyed it turns null, and the next Show
        // takes up the new handle.
        if (event->type() == QEvent::Show && !m_handle) {
            m_handle = static_cast<QWidget*>(watched)->windowHandle();
            if (m_handle) {
                connect(m_handle, &QWindow::screenChanged, this, &Follower::screenChanged);
                watchScreen(m_handle->screen());
            }
        }
        // Returns false so that the window still gets every event it is sent.
        return false;
    }

private:
    void screenChanged(QScreen* screen)
    {
        watchScreen(screen);
        m_changed();
    }

    void watchScreen(QScreen* screen)
    {
        // Drops the previous screen's connection first, so only one screen's changes reach
        // m_changed.
        disconnect(m_area);
        if (screen)
            m_area = connect(screen, &QScreen::availableGeometryChanged, this, [this] { m_changed(); });
    }

    std::function<void()> m_changed;
    QPointer<QWindow> m_handle;
    QMetaObject::Connection m_area;
};

} // namespace

void ScreenRoom::follow(QWidget* window, std::function<void()> changed)
{
    new Follower(window, std::move(changed));
}
