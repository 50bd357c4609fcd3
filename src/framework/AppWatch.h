#pragma once

#include <QApplication>

// An event filter over every object of the application, installed once: later calls for
// the same key find it there. Answers the watch just installed, or nullptr when there was
// no application or the key's watch was there already.
namespace AppWatch {

template <class Watch>
Watch* installOnce(const char* key)
{
    if (!qApp || qApp->property(key).toBool())
        return nullptr;
    qApp->setProperty(key, true);
    auto* watch = new Watch(qApp);
    qApp->installEventFilter(watch);
    return watch;
}

} // namespace AppWatch
