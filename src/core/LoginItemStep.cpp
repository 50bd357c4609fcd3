#include "core/LoginItemStep.h"

#include "core/App.h"
#include "core/FailureNotice.h"
#include "framework/FileCalls.h"
#include "platform/Bundle.h"

namespace LoginItemStep {

bool change(const FolderItem& app, bool wanted, QWidget* window, const std::function<void(bool)>& follow)
{
    // A companion that is not there (yet) has no item to change; the setting stays
    // for when it is back.
    if (app.isNil() || !app.exists()) {
        follow(wanted);
        return wanted;
    }
    const FileCalls::FailureWatch watch;
    const bool done = wanted ? App()->addAppToLoginItems(app) : App()->removeAppFromLoginItems(app);
    const bool present = done == wanted;
    follow(present);
    if (done)
        return present;
    const QString name = Bundle::displayName(app.posixPath());
    if (wanted)
        FailureNotice::show(window, QStringLiteral("make a login item of"), name, watch.reason());
    else
        FailureNotice::show(window, QStringLiteral("remove the login item of"), name, watch.reason());
    return present;
}

} // namespace LoginItemStep
