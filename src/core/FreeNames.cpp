#include "core/FreeNames.h"

#include "framework/Sidecar.h"

#include <QHash>
#include <QSet>
#include <memory>

namespace FreeNames {
namespace {

struct Listing {
    QString folder;
    QSet<QString> listed;                // case-folded
    QHash<QString, FolderItem> givenOut; // case-folded name → the item it named
};
std::unique_ptr<Listing> batchListing;

QSet<QString> listedNames(const FolderItem& folder)
{
    QSet<QString> names;
    for (const FolderItem& item : folder.items())
        names.insert(item.name().toCaseFolded());
    return names;
}

} // namespace

FolderItem find(const QString& name, const FolderItem& folder, const std::optional<QString>& extension)
{
    if (folder.isNil() || !folder.isDirectory() || Sidecar::isSidecarName(name))
        return {};
    Listing* batch = batchListing && batchListing->folder == folder.posixPath() ? batchListing.get() : nullptr;
    const QSet<QString> listed = batch ? QSet<QString>() : listedNames(folder);
    const auto taken = [&](const QString& candidate) {
        const QString folded = candidate.toCaseFolded();
        if (!batch)
            return listed.contains(folded);
        if (batch->listed.contains(folded))
            return true;
        // A name given out in this batch is free again when nothing took it, or
        // what took it was renamed since.
        const auto given = batch->givenOut.constFind(folded);
        return given != batch->givenOut.cend() && given->exists();
    };
    const QString suffix = extension ? "." + *extension : QString();
    QString candidate = name + suffix;
    for (int n = 2; taken(candidate); ++n)
        candidate = name + " " + QString::number(n) + suffix;
    const FolderItem free = folder.child(candidate);
    if (batch && !free.isNil())
        batch->givenOut.insert(candidate.toCaseFolded(), free);
    return free;
}

Batch::Batch(const FolderItem& folder)
{
    if (batchListing || folder.isNil() || !folder.isDirectory())
        return;
    batchListing = std::make_unique<Listing>(Listing{folder.posixPath(), listedNames(folder), {}});
    m_owns = true;
}

Batch::~Batch()
{
    if (m_owns)
        batchListing.reset();
}

} // namespace FreeNames
