#include "framework/OnceDrawn.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// Waits for the window's first paint, unless it was drawn already, then for what is
// pending: posted at the lowest priority, the work follows every event posted before it.
class Waiting : public QObject {
public:
    Waiting(QWidget* window, std::function<void()> work) : QObject(window), m_work(std::move(work))
    {
        // A window is mapped once the window system has exposed it, and it is drawn then.
        if (window->testAttribute(Qt::WA_Mapped))
            postWork();
        else
            window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            postWork();
        }
        return false;
    }
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        const std::function<void()> work = std::move(m_work);
        deleteLater();
        work();
        return true;
    }

private:
    void postWork() { QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority); }

    std::function<void()> m_work;
};

} // namespace

bool OnceDrawn::waits(const QWidget* window)
{
    return window->isVisible();
}

void OnceDrawn::run(QWidget* window, std::function<void()> work)
{
    if (waits(window))
        new Waiting(window, std::move(work));
    else
        work();
}
