/*
 * Makes a library iPhoto's current one and starts iPhoto, reporting where it stopped as an
 * Outcome. launchiPhotoWithLibraryAtPath first resolves the alias and asks iPhotoRefusal, both
 * before iPhoto is touched. It then either opens at once or has AppControl::quitThen quit the
 * running iPhoto and opens from its callback. openInIPhoto checks the refusal again, writes
 * RootDirectory and then launches. When iPhoto was quit for this run, leftQuit rewrites the error
 * so the user also learns that iPhoto stays quit.
 */
#include "companions/core/LibraryOpening.h"

#include "companions/core/CurrentLibraries.h"
#include "companions/core/LibraryAccess.h"
#include "framework/FileName.h"
#include "library/RegistrationValues.h"

namespace LibraryOpening {

namespace {

const QString iPhoto = QStringLiteral("iPhoto");

// Fills error only when the caller passed one; the returned Outcome tells what happened either
// way.
Outcome refused(const QString& refusal, QString* error)
{
    if (error)
        *error = refusal;
    return Outcome::Refused;
}

// The library iPhoto cannot be given, after a quit made for it: the user is told that
// iPhoto stays quit.
Outcome leftQuit(Outcome outcome, bool iPhotoWasQuit, QString* error)
{
    // This wraps the message already in *error, so it must be set first; refused and
    // setCurrentiPhotoLibrary set it before this runs.
    if (iPhotoWasQuit && error)
        *error = RegistrationValues::quitNotStartedMessage(iPhoto, *error);
    return outcome;
}

} // namespace

QString notFoundMessage(const QString& name, const QString& andThen)
{
    return QStringLiteral("The Library '%1' could not be found.  If it was moved, Re-Link it in Shelvana%2.")
        .arg(FileName::shown(name), andThen);
}

Outcome openInIPhoto(const QString& iPhotoPath, const QString& library, QString* error, bool iPhotoWasQuit)
{
    // This is asked again even when the caller already checked, so a direct call never writes a
    // library that would be refused.
    if (const QString refusal = CurrentLibraries::iPhotoRefusal(library); !refusal.isEmpty())
        return leftQuit(refused(refusal, error), iPhotoWasQuit, error);
    if (!CurrentLibraries::setCurrentiPhotoLibrary(library, error))
        return leftQuit(Outcome::NotWritten, iPhotoWasQuit, error);
    QString why;
    if (AppControl::launchAppAtPath(iPhotoPath, &why))
        return Outcome::Launched;
    // The message names the library as registerLibraryString gives it for iPhoto, and adds the
    // system's reason from launchAppAtPath.
    const QString told = RegistrationValues::notStartedMessage(
        iPhoto,
        FolderItem(RegistrationValues::registerLibraryString(FolderItem(library), RegistrationValues::Target::IPhoto)),
        why);
    qWarning("%s", qUtf8Printable(told));
    if (error)
        *error = told;
    return Outcome::NotLaunched;
}

void launchiPhotoWithLibraryAtPath(const QString& iPhotoPath, const QString& aliasPath, int quitLimitMs,
                                   QObject* context, const Opened& done)
{
    const QString target = resolveAliasForPath(aliasPath);
    // A result equal to the alias path means the file was no alias, and that counts as not found
    // just like an alias that does not resolve.
    if (target.isEmpty() || target == aliasPath)
        return done(Outcome::NotFound, {});
    if (const QString refusal = CurrentLibraries::iPhotoRefusal(target); !refusal.isEmpty())
        return done(Outcome::Refused, refusal);
    // The lambda copies the path, the target and done, so it still works when quitThen's callback
    // runs it after this function has returned.
    const auto open = [iPhotoPath, target, done](bool iPhotoWasQuit) {
        QString error;
        const Outcome outcome = openInIPhoto(iPhotoPath, target, &error, iPhotoWasQuit);
        done(outcome, error);
    };
    const QString name = AppControl::displayNameForApp(iPhotoPath);
    if (!AppControl::isAppRunning(name))
        return open(false);
    // When gone is false, iPhoto outlived quitLimitMs and nothing is written.
    AppControl::quitThen(name, quitLimitMs, context, [open, done](bool gone) {
        if (gone)
            open(true);
        else
            done(Outcome::StillRunning, {});
    });
}

} // namespace LibraryOpening
