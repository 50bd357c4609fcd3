#include "companions/core/CurrentLibraries.h"

#include "framework/FileCalls.h"
#include "library/AppPreferences.h"
#include "library/RegistrationValues.h"


using RegistrationValues::Target;

namespace CurrentLibraries {

namespace {

QString current(Target target)
{
    const FolderItem library = RegistrationValues::currentLibrary(target);
    return library ? library.posixPath() : QString();
}

const QString iPhoto = QStringLiteral("iPhoto");

// Writes the target's value (a string, or an array of strings); when it does not
// reach the disk, error holds what the user is told.
bool written(const QString& application, const FolderItem& library, Target target, const QVariant& value,
             QString* error)
{
    const QString domain = RegistrationValues::domainOf(target), key = RegistrationValues::keyOf(target);
    const FileCalls::FailureWatch watch;
    QString why;
    const bool done = value.typeId() == QMetaType::QStringList
                        ? AppPreferences::setArray(domain, key, value.toStringList(), &why)
                        : AppPreferences::setString(domain, key, value.toString(), &why);
    if (!done && error)
        *error = RegistrationValues::notWrittenMessage(application, library, domain,
                                                       RegistrationValues::reasonOf(watch, why));
    return done;
}

} // namespace

QString getCurrentiPhotoLibrary()
{
    return current(Target::IPhoto);
}

QString getCurrentiAppsLibrary()
{
    return current(Target::IApps);
}

QString getCurrentApertureLibrary()
{
    return current(Target::Aperture);
}

QString iPhotoRefusal(const QString& libraryPath)
{
    if (libraryPath.isEmpty())
        return {};
    const FolderItem library(libraryPath);
    const QString domain = RegistrationValues::domainOf(Target::IPhoto);
    const QString value = RegistrationValues::registerLibraryString(library, Target::IPhoto);
    if (!RegistrationValues::isStorable(value, domain))
        return RegistrationValues::notStorableMessage(iPhoto, FolderItem(value), domain);
    return RegistrationValues::unwritableMessage(iPhoto, FolderItem(value), domain);
}

bool setCurrentiPhotoLibrary(const QString& libraryPath, QString* error)
{
    if (libraryPath.isEmpty())
        return false;
    const QString refusal = iPhotoRefusal(libraryPath);
    if (!refusal.isEmpty()) {
        qWarning("Library not registered: %s", qUtf8Printable(refusal));
        if (error)
            *error = refusal;
        return false;
    }
    const FolderItem library(libraryPath);
    return written(iPhoto, library, Target::IPhoto, RegistrationValues::registerLibraryString(library, Target::IPhoto),
                   error);
}

bool setCurrentiAppsLibrary(const QString& albumDataPath, QString* error)
{
    if (albumDataPath.isEmpty())
        return false;
    const FolderItem library = FolderItem(albumDataPath).parent();
    return written(QStringLiteral("iMovie"), library, Target::IApps,
                   QStringList{RegistrationValues::registerLibraryString(library, Target::IApps)}, error);
}

} // namespace CurrentLibraries
