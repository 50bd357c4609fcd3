/*
 * Queries and controls processes by creator code, passing any RuntimeException to
 * excetptionTracker::escalate with a tag for the function. BringAppToFront first checks the front
 * process, and quitApp asks through the quit script and then polls until the process is gone.
 */
#include "core/MainModuleProcesses.h"

#include "core/CompiledScripts.h"
#include "core/excetptionTracker.h"
#include "platform/Bundle.h"
#include "platform/ProcessList.h"

#include <algorithm>
#include <limits>

namespace MainModule {
namespace {

// Creator codes match regardless of letter case, so "ipho" equals "iPho".
bool sameCode(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString getCFBundleShortVersionString(const FolderItem& app)
{
    try {
        // A nil or missing application answers "" without reading any plist.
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
        // Nothing is done when that application is already in front.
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
        // Only an answer of "true" in any letter case counts as asked; any other answer returns
        // false without waiting.
        if (!sameCode(ASQuitApp({creatorCode}), QStringLiteral("true")))
            return false;
        // The limit is divided by 1000 and capped at the largest int: a limit of 5,000,000 is
        // passed as 5000.
        return ProcessList::waitUntilGone([&] { return ProcessList::isRunning(creatorCode); },
                                          int(std::min(limit / 1000.0, double(std::numeric_limits<int>::max()))));
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("mm.quitApp(string, double)"));
    }
}

} // namespace MainModule
