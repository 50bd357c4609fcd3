#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

// Applications by name, the name being the bundle folder's name without ".app"
// (letter case counts). No script is ever built: a quit is an ordinary quit
// request to the application's processes, a launch starts the bundle's program
// with an argument list.
namespace AppControl {

// How long a companion waits for an application it asked to quit.
constexpr int quitWaitLimitMs = 30'000;

// "iPhoto" for ".../iPhoto.app"; "" for "".
QString displayNameForApp(const QString& bundlePath);

// False for "".
bool isAppRunning(const QString& name);

// Asks every process of the named application to quit; true when it does not run
// or every request was sent. It does not wait. The ids asked go to asked.
bool quitNamedApp(const QString& name, QList<qint64>* asked = nullptr);

// Asks the named application to quit and waits, with events going on, until it
// has gone or limitMs have passed. False on time-out or when the request failed:
// the caller then writes and launches nothing.
bool quitAndWait(const QString& name, int limitMs = quitWaitLimitMs, QList<qint64>* asked = nullptr);
// The same without a nested event loop: asks, and done learns later, from the event
// loop, whether the application has gone in time (never once context is destroyed).
void quitThen(const QString& name, int limitMs, QObject* context, std::function<void(bool gone)> done);

// Starts the bundle, or brings it to the front when it runs already; when it
// cannot, why holds the reason.
bool launchAppAtPath(const QString& bundlePath, QString* why = nullptr);

// Brings the bundle's running application to the front; nothing when it does not run.
void activateApp(const QString& bundlePath);

} // namespace AppControl
