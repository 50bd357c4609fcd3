#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <unistd.h>

// For the start-up benchmark's programs: once `watched` has been painted while
// `ready` holds, prints "painted" on standard output and ends the process at once
// (the run is measured up to here; how the program would end is not).
inline void reportFirstPaint(QWidget* watched, std::function<bool()> ready)
{
    class Watcher : public QObject {
    public:
        Watcher(QWidget* watched, std::function<bool()> ready) : QObject(watched), m_ready(std::move(ready)) {}
        bool eventFilter(QObject* object, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && !m_seen && m_ready()) {
                m_seen = true;
                // Posted: it runs once this paint, and the flush of the window, are done.
                QMetaObject::invokeMethod(
                    this,
                    [] {
                        std::fputs("painted\n", stdout);
                        std::fflush(stdout);
                        _exit(0);
                    },
                    Qt::QueuedConnection);
            }
            return QObject::eventFilter(object, event);
        }

    private:
        std::function<bool()> m_ready;
        bool m_seen = false;
    };
    watched->installEventFilter(new Watcher(watched, std::move(ready)));
}
