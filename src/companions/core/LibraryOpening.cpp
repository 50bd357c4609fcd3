#include "companions/core/LibraryOpening.h"

#include "companions/core/CurrentLibraries.h"
#include "companions/core/LibraryAccess.h"

namespace LibraryOpening {

Outcome openInIPhoto(const QString& iPhotoPath, const QString& library)
{
    if (!CurrentLibraries::iPhotoRefusal(library).isEmpty())
        return Outcome::NotText;
    if (!CurrentLibraries::setCurrentiPhotoLibrary(library))
        return Outcome::NotWritten;
    return AppControl::launchAppAtPath(iPhotoPath) ? Outcome::Launched : Outcome::NotLaunched;
}

Outcome launchiPhotoWithLibraryAtPath(const QString& iPhotoPath, const QString& aliasPath, QList<qint64>* asked,
                                      int quitLimitMs)
{
    const QString target = resolveAliasForPath(aliasPath);
    if (target.isEmpty() || target == aliasPath)
        return Outcome::NotFound;
    if (!CurrentLibraries::iPhotoRefusal(target).isEmpty())
        return Outcome::NotText;
    const QString name = AppControl::displayNameForApp(iPhotoPath);
    if (AppControl::isAppRunning(name) && !AppControl::quitAndWait(name, quitLimitMs, asked))
        return Outcome::StillRunning;
    return openInIPhoto(iPhotoPath, target);
}

} // namespace LibraryOpening
