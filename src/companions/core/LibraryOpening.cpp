#include "companions/core/LibraryOpening.h"

#include "companions/core/CurrentLibraries.h"
#include "companions/core/LibraryAccess.h"
#include "library/RegistrationValues.h"

namespace LibraryOpening {

namespace {

Outcome refused(const QString& refusal, QString* error)
{
    if (error)
        *error = refusal;
    return Outcome::Refused;
}

} // namespace

Outcome openInIPhoto(const QString& iPhotoPath, const QString& library, QString* error)
{
    if (const QString refusal = CurrentLibraries::iPhotoRefusal(library); !refusal.isEmpty())
        return refused(refusal, error);
    if (!CurrentLibraries::setCurrentiPhotoLibrary(library, error))
        return Outcome::NotWritten;
    QString why;
    if (AppControl::launchAppAtPath(iPhotoPath, &why))
        return Outcome::Launched;
    const QString told = RegistrationValues::notStartedMessage(
        QStringLiteral("iPhoto"),
        FolderItem(RegistrationValues::registerLibraryString(FolderItem(library), RegistrationValues::Target::IPhoto)),
        why);
    qWarning("%s", qUtf8Printable(told));
    if (error)
        *error = told;
    return Outcome::NotLaunched;
}

Outcome launchiPhotoWithLibraryAtPath(const QString& iPhotoPath, const QString& aliasPath, QList<qint64>* asked,
                                      int quitLimitMs, QString* error)
{
    const QString target = resolveAliasForPath(aliasPath);
    if (target.isEmpty() || target == aliasPath)
        return Outcome::NotFound;
    if (const QString refusal = CurrentLibraries::iPhotoRefusal(target); !refusal.isEmpty())
        return refused(refusal, error);
    const QString name = AppControl::displayNameForApp(iPhotoPath);
    if (AppControl::isAppRunning(name) && !AppControl::quitAndWait(name, quitLimitMs, asked))
        return Outcome::StillRunning;
    return openInIPhoto(iPhotoPath, target, error);
}

} // namespace LibraryOpening
