#include "library/RegistrationTargets.h"

#include "core/MainModulePrefs.h"

namespace RegistrationValues {

namespace {

bool sameCode(const QString& code, const QString& setting)
{
    return !code.isEmpty() && code.compare(setting, Qt::CaseInsensitive) == 0;
}

} // namespace

Target targetOf(const QString& creatorCode)
{
    using namespace MainModule;
    if (sameCode(creatorCode, iPhotoCreatorCode))
        return Target::IPhoto;
    if (sameCode(creatorCode, iMovieCreatorCode) || sameCode(creatorCode, iDVDCreatorCode)
        || sameCode(creatorCode, iWebCreatorCode))
        return Target::IApps;
    if (sameCode(creatorCode, apertureCreatorCode))
        return Target::Aperture;
    return Target::None;
}

QString registerLibraryString(const FolderItem& f, const QString& creatorCode)
{
    return registerLibraryString(f, targetOf(creatorCode));
}

FolderItem currentLibrary(const QString& creatorCode)
{
    return currentLibrary(targetOf(creatorCode));
}

}
