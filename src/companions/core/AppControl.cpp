/*
 * Wraps process queries and bundle launching for applications named by their bundle folder. Empty
 * names and paths return early without calling the platform layer. Both quit paths go through
 * quitNamedApp to send the requests. quitAndWait then blocks in waitUntilGone, while quitThen
 * hands the same isAppRunning-based check to whenGone for a later answer.
 */
#include "companions/core/AppControl.h"

#include "platform/Bundle.h"
#include "platform/ProcessList.h"

namespace AppControl {

QString displayNameForApp(const QString& bundlePath)
{
    return bundlePath.isEmpty() ? QString() : Bundle::displayName(bundlePath);
}

bool isAppRunning(const QString& name)
{
    return !name.isEmpty() && !ProcessList::processesNamed(name).isEmpty();
}

bool quitNamedApp(const QString& name, QList<qint64>* asked)
{
    // An empty name or no matching process counts as success, since there is nothing to quit.
    const QList<RunningProcess> targets = name.isEmpty() ? QList<RunningProcess>() : ProcessList::processesNamed(name);
    if (targets.isEmpty())
        return true;
    if (asked) {
        for (const RunningProcess& process : targets)
            asked->append(process.pid);
    }
    return ProcessList::requestQuit(targets);
}

bool quitAndWait(const QString& name, int limitMs, QList<qint64>* asked)
{
    if (!quitNamedApp(name, asked))
        return false;
    // name is captured by reference because waitUntilGone returns before this function does.
    return ProcessList::waitUntilGone([&name] { return isAppRunning(name); }, limitMs);
}

void quitThen(const QString& name, int limitMs, QObject* context, std::function<void(bool gone)> done)
{
    if (!quitNamedApp(name)) {
        done(false);
        return;
    }
    // name is captured by value because the check may run from the event loop after quitThen has
    // returned.
    ProcessList::whenGone([name] { return isAppRunning(name); }, limitMs, context, std::move(done));
}

bool launchAppAtPath(const QString& bundlePath, QString* why)
{
    return !bundlePath.isEmpty() && Bundle::launch(bundlePath, {}, true, why);
}

void activateApp(const QString& bundlePath)
{
    if (!bundlePath.isEmpty())
        ProcessList::bringToFront(bundlePath);
}

} // namespace AppControl
