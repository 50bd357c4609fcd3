/*
 * Reads and sets the current library for each registration target in POSIX paths through
 * RegistrationValues and RegistrationWrites. The setters turn a library path into its registration
 * string, then write it; an empty path returns false and leaves error as it was. iPhotoRefusal
 * runs only the prepare step, to learn the refusal text without writing.
 */
#include "companions/core/CurrentLibraries.h"

#include "library/RegistrationValues.h"
#include "library/RegistrationWrites.h"

using RegistrationValues::Target;

namespace CurrentLibraries {

namespace {

QString current(Target target)
{
    const FolderItem library = RegistrationValues::currentLibrary(target);
    // A null FolderItem gives "".
    return library ? library.posixPath() : QString();
}

const QString iPhoto = QStringLiteral("iPhoto");

// "" when written, else what the user is told.
bool answer(const QString& failure, QString* error)
{
    // error is written only on failure and only when non-null; success leaves it untouched.
    if (!failure.isEmpty() && error)
        *error = failure;
    return failure.isEmpty();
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
    const QString value = RegistrationValues::registerLibraryString(FolderItem(libraryPath), Target::IPhoto);
    QString refused;
    // A single prepared write is checked; the refusal text comes back, with "" meaning no refusal.
    RegistrationWrites::prepareAll(iPhoto, FolderItem(value), {RegistrationWrites::libraryWrite(Target::IPhoto, value)},
                                   &refused);
    return refused;
}

bool setCurrentiPhotoLibrary(const QString& libraryPath, QString* error)
{
    if (libraryPath.isEmpty())
        return false;
    const QString value = RegistrationValues::registerLibraryString(FolderItem(libraryPath), Target::IPhoto);
    return answer(RegistrationWrites::write(iPhoto, FolderItem(value),
                                            RegistrationWrites::libraryWrite(Target::IPhoto, value)),
                  error);
}

bool setCurrentiAppsLibrary(const QString& albumDataPath, QString* error)
{
    if (albumDataPath.isEmpty())
        return false;
    // The given path is a file inside the library, so its parent folder is registered, e.g.
    // "/a/Lib/data" gives "/a/Lib".
    const FolderItem library = FolderItem(albumDataPath).parent();
    const QString value = RegistrationValues::registerLibraryString(library, Target::IApps);
    return answer(RegistrationWrites::write(QStringLiteral("iMovie"), library,
                                            RegistrationWrites::libraryWrite(Target::IApps, value)),
                  error);
}

} // namespace CurrentLibraries
