/*
 * Maps a creator code to a RegistrationValues target or application name by comparing it,
 * case-blind, with the creator-code settings, and offers creator-code forms of the target-based
 * calls.
 */
#include "library/RegistrationTargets.h"

#include "core/MainModulePrefs.h"

namespace RegistrationValues {

namespace {

bool sameCode(const QString& code, const QString& setting)
{
    // An empty code never matches, not even an empty setting.
    return !code.isEmpty() && code.compare(setting, Qt::CaseInsensitive) == 0;
}

} // namespace

Target targetOf(const QString& creatorCode)
{
    using namespace MainModule;
    if (sameCode(creatorCode, iPhotoCreatorCode))
        return Target::IPhoto;
    // iMovie, iDVD and iWeb share the iApps domain.
    if (sameCode(creatorCode, iMovieCreatorCode) || sameCode(creatorCode, iDVDCreatorCode)
        || sameCode(creatorCode, iWebCreatorCode))
        return Target::IApps;
    if (sameCode(creatorCode, apertureCreatorCode))
        return Target::Aperture;
    return Target::None;
}

QString applicationOf(const QString& creatorCode)
{
    using namespace MainModule;
    // The pairs bind the settings by reference, so the settings' present values are compared; the
    // first match wins.
    const std::pair<const QString&, const char*> names[] = {
        {iPhotoCreatorCode, "iPhoto"}, {iMovieCreatorCode, "iMovie"},     {iDVDCreatorCode, "iDVD"},
        {iWebCreatorCode, "iWeb"},     {apertureCreatorCode, "Aperture"},
    };
    for (const auto& [setting, name] : names) {
        if (sameCode(creatorCode, setting))
            return QLatin1String(name);
    }
    return {};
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
