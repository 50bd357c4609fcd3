/*
 * Maps an iPhoto version string to the name of its skeleton folder, finds the folder that holds
 * the skeletons inside the program's own bundle, and copies a skeleton's items into a library
 * folder.
 */
#include "library/LibraryEssentials.h"

#include "framework/FolderItem.h"
#include "library/LibraryCheck.h"
#include "platform/Bundle.h"

namespace LibraryEssentials {

QString folderFor(const QString& iPhotoVersion)
{
    // A version that is empty or starts with a non-digit, such as "v9", gives "" before any
    // parsing.
    if (iPhotoVersion.isEmpty() || !iPhotoVersion.at(0).isDigit())
        return {};
    const int major = LibraryCheck::versionNumber(iPhotoVersion.section(u'.', 0, 0));
    // For example, "8.1.2" gives major 8 and "812", "8.0.1" gives "800", and "9.4" gives "900".
    if (major == 8)
        return iPhotoVersion == QLatin1String("8.1.2") ? QStringLiteral("812") : QStringLiteral("800");
    return major == 9 ? QStringLiteral("900") : QString();
}

QString location()
{
    const QString bundle = Bundle::ownBundle();
    return bundle.isEmpty() ? QString() : bundle + QStringLiteral("/Contents/Resources/Library Essentials");
}

int seed(const QString& skeleton, const QString& library)
{
    const FolderItem source(skeleton);
    const FolderItem destination(library);
    if (!source.isDirectory() || !destination.isDirectory())
        return 0;
    int copied = 0;
    for (const FolderItem& item : source.items()) {
        const FolderItem place = destination.child(item.name());
        // A nil child or one that already exists is skipped, so running seed again copies nothing
        // that is already there; a failed copy is simply not counted.
        if (!place.isNil() && !place.exists() && item.copyTo(place))
            ++copied;
    }
    return copied;
}

} // namespace LibraryEssentials
