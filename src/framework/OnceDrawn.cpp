#include "framework/OnceDrawn.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// Waits for the window's first paint, then for what came with it: posted at the lowest
// priority, the work follows every event already posted.
class Waiting : public QObject {
public:
    Waiting(QWidget* window, std::function<void()> work) : QObject(window), m_work(std::move(work))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority);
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
    std::function<void()> m_work;
};

} // namespace

// A window is mapped once the window system has exposed it, and it is drawn then.
bool OnceDrawn::isAwaited(const QWidget* window)
{
    return window->isVisible() && !window->testAttribute(Qt::WA_Mapped);
}

void OnceDrawn::run(QWidget* window, std::function<void()> work)
{
    if (isAwaited(window))
        new Waiting(window, std::move(work));
    else
        work();
}
