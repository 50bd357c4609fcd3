#include "library/LibraryLauncher.h"

#include "framework/FileFacts.h"
#include "framework/FileName.h"
#include "framework/Sidecar.h"
#include "platform/Bundle.h"
#include "platform/BundleEntry.h"

#include <QCoreApplication>
#include <functional>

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
        if (!candidate.exists() && !isPresent(Sidecar::pathFor(candidate.posixPath())))
            return candidate;
    }
}

bool placeEntry(const FolderItem& entry, const FolderItem& resources)
{
    const FolderItem library = resources.child(QStringLiteral("Library"));
    return entry.isAlias() && entry.copyTo(library) && library.exists() && library.isAlias();
}

// Gives the complete launcher the destination's name and makes what goes beside
// it. An item there already is moved aside first and removed only once both are in
// place; if either fails, the launcher is removed and the item goes back.
bool putInPlace(FolderItem built, const FolderItem& destination, const std::function<bool()>& besideIt)
{
    FolderItem old;
    if (destination.exists()) {
        old = destination;
        if (!old.rename(freshItem(destination.parent(), QStringLiteral("replaced")).name()))
            return false;
    }
    const bool placed = built.rename(destination.name());
    if (placed && besideIt()) {
        if (old)
            old.remove();
        return true;
    }
    if (placed)
        built.remove();
    if (old)
        old.rename(destination.name());
    return false;
}

// The desktop entry through which a file manager shows and starts the launcher. A
// launcher whose path no entry can name has none, which is only warned.
bool writeEntry(const FolderItem& launcher)
{
    const QString bundle = launcher.posixPath();
    QString why;
    if (!BundleEntry::canHaveEntry(bundle, &why)) {
        qWarning("%s gets no desktop entry: %s", qUtf8Printable(FileName::shown(bundle)), qUtf8Printable(why));
        return true;
    }
    return BundleEntry::write(bundle, bundle + QStringLiteral("/Contents/Resources/ShvLauncher.png"));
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
    // A desktop entry of the launcher's name goes only with the item it stands for.
    const FolderItem entry(BundleEntry::pathFor(destination.posixPath()));
    if (entry.exists() && !destination.exists()) {
        qWarning("%s is there already", qUtf8Printable(FileName::shown(entry.posixPath())));
        return std::nullopt;
    }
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
    if (!placeEntry(parts.entry, resources)
        || !putInPlace(building, destination, [&destination] { return writeEntry(destination); })) {
        if (building.exists())
            building.remove();
        return std::nullopt;
    }
    made.launcher = destination;
    if (entry.exists())
        made.entry = entry;
    return made;
}

}
