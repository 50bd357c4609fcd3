/*
 * Resolves each target application's bundle path from the stored preference lines. A stored path
 * is kept only when its bundle identifier matches exactly; otherwise, when locating is allowed,
 * the system is searched by identifier. setiAppsFromShelvanasPrefs writes the results into the
 * struct's fields and stops after the first one in the restricted scope.
 */
#include "companions/core/ApplicationPaths.h"

#include "companions/core/CompanionPrefs.h"
#include "framework/SpecialFolder.h"
#include "platform/Bundle.h"

using SvPrefsLines::Line;

namespace {

QString expandHome(const QString& path)
{
    // Only "~" alone or a "~/" prefix is expanded, e.g. "~/Apps/X.app" becomes the home path plus
    // "/Apps/X.app"; a "~name" path is left as it is.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        return SpecialFolder::UserHome().posixPath() + path.mid(1);
    return path;
}

QString findIMovie(const QString& stored)
{
    static const char* const identifiers[] = {"com.apple.iMovie8", "com.apple.iMovie7", "com.apple.iMovie",
                                              "com.apple.iMovieApp"};
    // All stored-path tries come before any search, so a stored bundle with a later identifier
    // beats a located bundle with an earlier one.
    for (bool locate : {false, true}) {
        for (const char* identifier : identifiers) {
            const QString found = validateApp(QLatin1String(identifier), stored, locate);
            if (!found.isEmpty())
                return found;
        }
    }
    return {};
}

} // namespace

QString validateApp(const QString& identifier, const QString& path, bool locate)
{
    const QString expanded = expandHome(path);
    // An empty identifier never matches and, even with locate, gives "".
    if (!expanded.isEmpty() && !identifier.isEmpty() && Bundle::identifier(expanded) == identifier)
        return expanded;
    if (locate && !identifier.isEmpty())
        return Bundle::findByIdentifier(identifier);
    return {};
}

void ApplicationPaths::setiAppsFromShelvanasPrefs(Scope scope)
{
    using CompanionPrefs::readLine;
    pathForAppiPhoto = validateApp(QStringLiteral("com.apple.iPhoto"), readLine(Line::IPhotoApp), true);
    // In the restricted scope the other path fields keep their earlier values.
    if (scope == Scope::IPhotoOnly)
        return;
    pathForAppiMovie = findIMovie(readLine(Line::IMovieApp));
    pathForAppiDVD = validateApp(QStringLiteral("com.apple.iDVD"), readLine(Line::IDVDApp), true);
    pathForAppiWeb = validateApp(QStringLiteral("com.apple.iWeb"), readLine(Line::IWebApp), true);
    pathForAppAperture = validateApp(QStringLiteral("com.apple.Aperture"), readLine(Line::ApertureApp), true);
}

QString getReisterOnQuitLibFromShelvanasPrefs()
{
    return CompanionPrefs::readLine(Line::RegisterOnQuitLib);
}
