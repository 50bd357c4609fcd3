#include "library/LibraryLauncher.h"

#include "platform/Bundle.h"

#include <QCoreApplication>

namespace LibraryLauncher {

namespace {

FolderItem ownResources()
{
    const QString bundle = Bundle::ownBundle();
    return bundle.isEmpty() ? FolderItem() : FolderItem(bundle).child("Contents").child("Resources");
}

// A name in the folder that nothing has, for an item this call makes.
FolderItem freshItem(const FolderItem& folder, const QString& purpose)
{
    const QString stem = QStringLiteral(".shv-launcher-%1-%2-").arg(purpose).arg(QCoreApplication::applicationPid());
    for (int n = 1;; ++n) {
        const FolderItem candidate = folder.child(stem + QString::number(n));
        if (!candidate.exists() && !candidate.parent().child("._" + candidate.name()).exists())
            return candidate;
    }
}

bool placeEntry(const FolderItem& entry, const FolderItem& resources)
{
    const FolderItem library = resources.child(QStringLiteral("Library"));
    return entry.isAlias() && entry.copyTo(library) && library.exists() && library.isAlias();
}

// Gives the complete launcher the destination's name. An item there already is
// moved aside first and removed only once the launcher has its place; if that
// fails it goes back.
bool putInPlace(FolderItem built, const FolderItem& destination)
{
    if (!destination.exists())
        return built.rename(destination.name());
    FolderItem old = destination;
    if (!old.rename(freshItem(destination.parent(), QStringLiteral("replaced")).name()))
        return false;
    if (!built.rename(destination.name())) {
        old.rename(destination.name());
        return false;
    }
    old.remove();
    return true;
}

} // namespace

FolderItem launcherTemplate()
{
    const FolderItem resources = ownResources();
    return resources ? resources.child(QStringLiteral("ShvLauncher.app")) : FolderItem();
}

FolderItem lockedLibraryPicture()
{
    const FolderItem resources = ownResources();
    return resources ? resources.child(QStringLiteral("Locked-Library.jpg")) : FolderItem();
}

std::optional<Made> make(const Parts& parts, const FolderItem& destination)
{
    const FolderItem folder = destination ? destination.parent() : FolderItem();
    if (!folder || !folder.isDirectory() || !parts.launcherTemplate || !parts.launcherTemplate.isDirectory()
        || !parts.entry)
        return std::nullopt;
    const FolderItem building = freshItem(folder, QStringLiteral("building"));
    if (!parts.launcherTemplate.copyTo(building)) {
        if (building.exists())
            building.remove();
        return std::nullopt;
    }
    const FolderItem resources = building.child(QStringLiteral("Contents")).child(QStringLiteral("Resources"));
    Made made;
    made.pictured = parts.picture && parts.picture.exists()
        && parts.picture.copyTo(resources.child(QStringLiteral("thumbIcon.jpg")));
    if (!placeEntry(parts.entry, resources) || !putInPlace(building, destination)) {
        building.remove();
        return std::nullopt;
    }
    made.launcher = destination;
    return made;
}

}
