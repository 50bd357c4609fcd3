#include "framework/AfterModal.h"

#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>

namespace AfterModal {
namespace {

class Queue : public QObject {
public:
    static Queue& instance()
    {
        static Queue queue;
        return queue;
    }

    void add(QObject* context, std::function<void()> work)
    {
        m_waiting.append({context, std::move(work)});
        if (!m_running)
            drain();
    }

    void waitWhileAlive(QObject* object)
    {
        ++m_alive;
        connect(object, &QObject::destroyed, this, [this] {
            --m_alive;
            QTimer::singleShot(0, this, [this] { drainUnlessRunning(); });
        });
    }

    void throughLoop(const std::function<void()>& showModal)
    {
        ++m_loops;
        {
            const auto returned = qScopeGuard([this] { --m_loops; });
            showModal();
        }
        drainUnlessRunning();
    }

private:
    struct Work {
        QPointer<QObject> context;
        std::function<void()> run;
    };

    // Runs what waits until a modal window opens. Work that shows a modal window
    // of its own runs on to its end; what comes meanwhile waits behind it.
    void drain()
    {
        m_running = true;
        const auto done = qScopeGuard([this] { m_running = false; });
        while (!m_waiting.isEmpty() && m_loops == 0 && m_alive == 0 && !watchModal()) {
            const Work work = m_waiting.takeFirst();
            if (work.context)
                work.run();
        }
    }

    // Whether a modal window is up; when one is, its closing is watched.
    bool watchModal()
    {
        QWindow* modal = QGuiApplication::modalWindow();
        if (!modal)
            return false;
        if (modal != m_watched) {
            if (m_watched)
                disconnect(m_watched, nullptr, this, nullptr);
            m_watched = modal;
            // Checked again once the closing window has finished its own work.
            const auto closed = [this] { QTimer::singleShot(0, this, [this] { modalClosed(); }); };
            connect(modal, &QWindow::visibleChanged, this, [closed](bool visible) {
                if (!visible)
                    closed();
            });
            connect(modal, &QObject::destroyed, this, closed);
        }
        return true;
    }

    void modalClosed()
    {
        if (m_watched && !m_watched->isVisible())
            disconnect(m_watched, nullptr, this, nullptr);
        m_watched = nullptr;
        drainUnlessRunning();
    }

    void drainUnlessRunning()
    {
        if (!m_running)
            drain();
    }

    QList<Work> m_waiting;
    QPointer<QWindow> m_watched;
    bool m_running = false;
    int m_loops = 0;
    int m_alive = 0; // objects whose life work waits out
};

} // namespace

void run(QObject* context, std::function<void()> work)
{
    Queue::instance().add(context, std::move(work));
}

void waitWhileAlive(QObject* object)
{
    Queue::instance().waitWhileAlive(object);
}

void throughLoop(const std::function<void()>& showModal)
{
    Queue::instance().throughLoop(showModal);
}

} // namespace AfterModal
