#include "companions/core/CurrentLibraries.h"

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
    const QString value = RegistrationValues::registerLibraryString(library, Target::IPhoto);
    if (RegistrationValues::isStorable(value))
        return {};
    return RegistrationValues::notStorableMessage(QStringLiteral("iPhoto"), FolderItem(value));
}

bool setCurrentiPhotoLibrary(const QString& libraryPath)
{
    if (libraryPath.isEmpty())
        return false;
    const QString refusal = iPhotoRefusal(libraryPath);
    if (!refusal.isEmpty()) {
        qWarning("Library not registered: %s", qUtf8Printable(refusal));
        return false;
    }
    return AppPreferences::setString(RegistrationValues::domainOf(Target::IPhoto),
                                     RegistrationValues::keyOf(Target::IPhoto),
                                     RegistrationValues::registerLibraryString(FolderItem(libraryPath),
                                                                               Target::IPhoto));
}

bool setCurrentiAppsLibrary(const QString& albumDataPath)
{
    if (albumDataPath.isEmpty())
        return false;
    const FolderItem library = FolderItem(albumDataPath).parent();
    return AppPreferences::setArray(RegistrationValues::domainOf(Target::IApps),
                                    RegistrationValues::keyOf(Target::IApps),
                                    {RegistrationValues::registerLibraryString(library, Target::IApps)});
}

} // namespace CurrentLibraries
