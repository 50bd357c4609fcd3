#include "core/MainModuleProcesses.h"

#include "core/CompiledScripts.h"
#include "core/excetptionTracker.h"
#include "platform/Bundle.h"
#include "platform/ProcessList.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace MainModule {
namespace {

bool sameCode(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Runs the event loop until the application is gone or the limit has passed.
bool waitUntilGone(const QString& creatorCode, double limitMicroseconds)
{
    QElapsedTimer clock;
    clock.start();
    bool gone = !ProcessList::isRunning(creatorCode);
    if (gone)
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        gone = !ProcessList::isRunning(creatorCode);
        if (gone || double(clock.nsecsElapsed()) / 1000.0 > limitMicroseconds)
            loop.quit();
    });
    poll.start();
    loop.exec();
    return gone;
}

} // namespace

QString getCFBundleShortVersionString(const FolderItem& app)
{
    try {
        if (app.isNil() || !app.exists())
            return {};
        return Bundle::versionPlistShortVersion(app.posixPath());
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("mm.getCFBundleShortVersoinString"));
    }
}

bool isAppRunning(const QString& creatorCode)
{
    try {
        return ProcessList::isRunning(creatorCode);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("mm.isAppRunning"));
    }
}

QString GetFrontApp()
{
    try {
        return ProcessList::frontProcess().creator;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("mm.GetFrontApp"));
    }
}

void BringAppToFront(const QString& creatorCode)
{
    try {
        if (sameCode(GetFrontApp(), creatorCode))
            return;
        ProcessList::bringToFront(ProcessList::processesOfCreator(creatorCode));
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("mm.BringAppToFront"));
    }
}

bool quitApp(const QString& creatorCode, double limit)
{
    try {
        if (!sameCode(ASQuitApp({creatorCode}), QStringLiteral("true")))
            return false;
        return waitUntilGone(creatorCode, limit);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("mm.quitApp(string, double)"));
    }
}

} // namespace MainModule
