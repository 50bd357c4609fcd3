// App: the user's login items, kept for the menu-bar companion.
#include "core/App.h"

#include "core/MainModuleLog.h"
#include "core/excetptionTracker.h"
#include "platform/LoginItems.h"

namespace {

// The index of the first login item of the application; -1 when it has none.
int loginItemIndex(const LoginItems& items, const FolderItem& app)
{
    // Paths are matched by exact, case-sensitive string equality with each item's file.
    const QString path = app.absolutePath();
    for (int i = 0; i < items.Count(); ++i) {
        const QString file = items.File(i);
        if (!file.isEmpty() && file == path) // an item whose application is gone is passed over
            return i;
    }
    // A minus one answer tells both callers that nothing matched.
    return -1;
}

bool isUsable(const FolderItem& app)
{
    return !app.isNil() && app.exists();
}

} // namespace

bool App::isAppInLoginItems(const FolderItem& app)
{
    try {
        MainModule::makeLogEntry(QStringLiteral("Enter App.isAppInLoginItems"), 1);
        // An unusable app answers NO without the login items being read; the Enter and Exit
        // entries use log levels 1 and -1.
        const bool found = isUsable(app) && loginItemIndex(LoginItems(), app) >= 0;
        MainModule::makeLogEntry(found ? QStringLiteral("Exit App.isAppInLoginItems (answer: YES)")
                                       : QStringLiteral("Exit App.isAppInLoginItems (answer: NO)"),
                                 -1);
        return found;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("App.isAppInLoginItems"));
    }
}

bool App::addAppToLoginItems(const FolderItem& app)
{
    try {
        // An app already listed is refused, so adding never creates a second entry for it.
        if (!isUsable(app) || isAppInLoginItems(app))
            return false;
        return LoginItems().AddFile(app.absolutePath(), false);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("App.addAppToLoginItems"));
    }
}

bool App::removeAppFromLoginItems(const FolderItem& app)
{
    try {
        if (!isUsable(app))
            return false;
        // The index is found in, and removed from, the same LoginItems object. Only the first
        // matching item goes.
        LoginItems items;
        const int index = loginItemIndex(items, app);
        return index >= 0 && items.Remove(index);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("App.removeAppFromLoginItems"));
    }
}
