/*
 * Finds the first free name in a folder by trying "name", "name 2", "name 3" … against the
 * folder's names, case-folded and without sidecars. Without a batch, each find lists the folder
 * again. While a Batch owns the single batchListing, finds in its folder list it once, at the
 * first find, and also count the names already given out, so finds in a row never hand out one
 * name twice. A Batch made while another lives sets nothing up, so the listing lives exactly as
 * long as the Batch that made it.
 */
#include "core/FreeNames.h"

#include "framework/FileCalls.h"
#include "framework/Sidecar.h"

#include <QHash>
#include <QSet>
#include <memory>

namespace FreeNames {
namespace {

struct Listing {
    QString folder;
    // Stays empty from the Batch's start until find first needs it.
    std::optional<QSet<QString>> listed; // case-folded; listed at the first name looked for
    QHash<QString, FolderItem> givenOut; // case-folded name → the item it named
};
std::unique_ptr<Listing> batchListing;

QSet<QString> listedNames(const FolderItem& folder)
{
    QSet<QString> names;
    for (const QString& name : FileCalls::names(folder.posixPath()))
        if (!Sidecar::isSidecarName(name))
            names.insert(name.toCaseFolded());
    return names;
}

} // namespace

FolderItem find(const QString& name, const FolderItem& folder, const std::optional<QString>& extension)
{
    if (folder.isNil() || !folder.isDirectory() || Sidecar::isSidecarName(name))
        return {};
    // The batch applies only when its folder's POSIX path matches exactly; finds in other folders
    // list afresh.
    Listing* batch = batchListing && batchListing->folder == folder.posixPath() ? batchListing.get() : nullptr;
    if (batch && !batch->listed)
        batch->listed = listedNames(folder);
    const QSet<QString>& listed = batch ? *batch->listed : listedNames(folder);
    const auto taken = [&](const QString& candidate) {
        const QString folded = candidate.toCaseFolded();
        if (listed.contains(folded))
            return true;
        if (!batch)
            return false;
        // A name given out in this batch is free again when nothing took it, or
        // what took it was renamed since.
        const auto given = batch->givenOut.constFind(folded);
        // A FolderItem that no longer exists under the given name frees that name again.
        return given != batch->givenOut.cend() && given->exists();
    };
    const QString suffix = extension ? "." + *extension : QString();
    QString candidate = name + suffix;
    // Example: name "photo", extension "jpg", with "photo.jpg" and "Photo 2.JPG" present, gives
    // "photo 3.jpg".
    for (int n = 2; taken(candidate); ++n)
        candidate = name + " " + QString::number(n) + suffix;
    const FolderItem free = folder.child(candidate);
    // A nil child is not recorded, so it blocks no later name.
    if (batch && !free.isNil())
        batch->givenOut.insert(candidate.toCaseFolded(), free);
    return free;
}

Batch::Batch(const FolderItem& folder)
{
    // A nil folder, a non-folder or an existing listing leaves m_owns false, so the destructor
    // keeps the listing.
    if (batchListing || folder.isNil() || !folder.isDirectory())
        return;
    batchListing = std::make_unique<Listing>(Listing{folder.posixPath(), std::nullopt, {}});
    m_owns = true;
}

Batch::~Batch()
{
    if (m_owns)
        batchListing.reset();
}

} // namespace FreeNames
