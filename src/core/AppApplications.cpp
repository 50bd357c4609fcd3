// App: finding applications by creator code.
#include "core/App.h"

#include "core/excetptionTracker.h"
#include "framework/SpecialFolder.h"
#include "platform/ApplicationChooser.h"
#include "platform/Bundle.h"

namespace {

// An empty creator code never matches, so even a bundle that has no code of its own fails. The
// bundle's code is compared ignoring case.
bool isBundleWithCode(class App* app, const FolderItem& item, const QString& creatorCode)
{
    return app->validFolder(item) && !creatorCode.isEmpty()
        && app->getCreatorCode(item).compare(creatorCode, Qt::CaseInsensitive) == 0;
}

QString locateTitle(const QString& creatorCode)
{
    // Each list of creator codes maps to a chooser title. iMovie has two codes.
    static const QList<QPair<QStringList, QString>> titles = {
        {{QStringLiteral("iPho")}, QStringLiteral("Locate iPhoto")},
        {{QStringLiteral("Hway"), QStringLiteral("spls")}, QStringLiteral("Locate iMovie")},
        {{QStringLiteral("iDVD")}, QStringLiteral("Locate iDVD")},
        {{QStringLiteral("iweb")}, QStringLiteral("Locate iWeb")},
        {{QStringLiteral("fstp")}, QStringLiteral("Locate Aperture")},
    };
    // The first list holding the code wins, ignoring case. An unknown code falls through to an
    // empty title.
    for (const auto& [codes, title] : titles) {
        if (codes.contains(creatorCode, Qt::CaseInsensitive))
            return title;
    }
    return {};
}

} // namespace

// The search runs in three steps: the given bundle first, then the bundle Bundle::findByCreator
// names, and the user is asked only when ask is set. For example, "SPLS" with ask set counts as
// iMovie and asks with "Hway;spls".
FolderItem App::validateApp(const FolderItem& app, const QString& creatorCode, bool ask)
{
    try {
        if (isBundleWithCode(this, app, creatorCode))
            return app;
        const QString found = Bundle::findByCreator(creatorCode);
        if (!found.isEmpty() && isBundleWithCode(this, FolderItem(found), creatorCode))
            return FolderItem(found);
        if (!ask)
            return {};
        const bool iMovie = creatorCode.compare(QLatin1String("Hway"), Qt::CaseInsensitive) == 0
                         || creatorCode.compare(QLatin1String("spls"), Qt::CaseInsensitive) == 0;
        return locateIApp(iMovie ? QStringLiteral("Hway;spls") : creatorCode);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("App.validateApp"));
    }
}

FolderItem App::locateIApp(const QString& creatorCodes)
{
    try {
        // Only the first code of the list picks the title and goes to the chooser; "Hway;spls"
        // gives "Hway", titled "Locate iMovie".
        const QString first = creatorCodes.section(QLatin1Char(';'), 0, 0);
        const QString chosen = ApplicationChooser::choose(locateTitle(first), SpecialFolder::Applications().posixPath(),
                                                          first);
        // An empty path means the chooser returned no choice.
        if (chosen.isEmpty())
            return {};
        const FolderItem choice(chosen);
        if (!validFolder(choice))
            return {};
        // A bundle without a creator code is never accepted.
        const QString code = getCreatorCode(choice);
        const QStringList accepted = creatorCodes.split(QLatin1Char(';'));
        // Any code in the list is accepted, ignoring case, so a bundle with "spls" is taken for
        // "Hway;spls".
        return !code.isEmpty() && accepted.contains(code, Qt::CaseInsensitive) ? choice : FolderItem();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("App.locateApp"));
    }
}

// Anything but an existing folder answers an empty code without asking Bundle.
QString App::getCreatorCode(const FolderItem& app)
{
    try {
        if (!validFolder(app))
            return {};
        return Bundle::creatorCode(app.posixPath());
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("App.getCreatorCode"));
    }
}
