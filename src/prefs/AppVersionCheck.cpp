// The application object's part of the version check.
#include "core/App.h"

#include "core/excetptionTracker.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"
#include "prefs/VersionCurler.h"
#include "prefs/VersionReply.h"

namespace {

// The host of the version file, from the key SVVersionHost of the own bundle's Info.plist.
QString versionHost()
{
    const QString info = Bundle::ownBundle() + QStringLiteral("/Contents/Info.plist");
    return PropertyList::readFile(info).toMap().value(QStringLiteral("SVVersionHost")).toString();
}

} // namespace

void App::versionCheck(bool verbose)
{
    try {
        showVersionCheckRunning(true);
        if (!verShell)
            verShell = new VersionCurler(this);
        verShell->verbose = verbose;
        verShell->check(VersionReply::address(versionHost()));
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.versionCheck");
    }
}
