/*
 * Caches, per alias file path, the library folder the alias leads to, keyed by a stamp of the
 * alias file and its sidecar. find() reuses an entry only while the stamp is unchanged and its
 * folder still is a folder, and fills in the volume name only when asked. Otherwise it resolves
 * again through the resolver it was built with and caches only targets that exist. A nil or
 * missing alias file gives an empty target. shared() holds the main window's instance, which
 * ofEntry uses.
 */
#include "mainwindow/LibraryTargets.h"

#include "core/App.h"
#include "framework/FileCalls.h"
#include "framework/FileStamp.h"
#include "framework/Sidecar.h"
#include "platform/Volumes.h"

namespace {
// Changes whenever the alias file or its sidecar is written, replaced or renamed,
// or a symbolic link is pointed elsewhere; "" when there is no such file.
QString stampOf(const QString& path)
{
    bool isLink = false;
    const FileStamp file = FileStamp::of(path, FileStamp::Links::Own, &isLink);
    if (!file.exists())
        return {};
    // A link's stamp is its target path, so the stamp changes when the link is pointed elsewhere.
    if (isLink)
        return QStringLiteral("link:") + FileCalls::linkTarget(path);
    const FileStamp sidecar = FileStamp::of(Sidecar::pathFor(path));
    return QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8")
        .arg(file.changedNs)
        .arg(file.modifiedNs)
        .arg(file.size)
        .arg(file.inode)
        .arg(sidecar.changedNs)
        .arg(sidecar.modifiedNs)
        .arg(sidecar.size)
        .arg(sidecar.inode);
}

bool isFolder(const FolderItem& folder)
{
    return !folder.isNil() && folder.isDirectory();
}

QString volumeNameOf(const FolderItem& folder)
{
    const auto volume = Volumes::containing(folder.posixPath());
    return volume ? volume->name : QString();
}
} // namespace

LibraryTargets::LibraryTargets(Resolver resolve) : m_resolve(std::move(resolve)) {}

LibraryTarget LibraryTargets::find(const FolderItem& aliasFile, Volume volume)
{
    if (aliasFile.isNil())
        return {};
    const QString path = aliasFile.posixPath();
    const QString stamp = stampOf(path);
    if (stamp.isEmpty())
        return {};
    const auto known = m_known.find(path);
    if (known != m_known.end() && known->stamp == stamp && isFolder(known->target.folder)) {
        if (volume == Volume::Named && !known->target.volumeName)
            known->target.volumeName = volumeNameOf(known->target.folder);
        return known->target;
    }
    // A stale or failed entry is dropped before resolving again, so a target that does not exist
    // now leaves nothing cached.
    m_known.remove(path);
    LibraryTarget target;
    FileStamp found;
    target.folder = m_resolve(aliasFile, &found);
    if (target.folder.isNil())
        return target;
    if (volume == Volume::Named)
        target.volumeName = volumeNameOf(target.folder);
    // The stamp the resolver took while resolving is used when it has one; otherwise the folder is
    // tested now.
    target.existing = found.exists() ? found.isFolder : isFolder(target.folder);
    if (target.existing)
        m_known.insert(path, {stamp, target});
    return target;
}

LibraryTargets& LibraryTargets::shared()
{
    static LibraryTargets targets(
        [](const FolderItem& aliasFile, FileStamp* found) { return App()->resolveAlias(aliasFile, false, found); });
    return targets;
}

LibraryTarget LibraryTargets::ofEntry(const QString& entryName, Volume volume)
{
    const FolderItem listFolder = App()->ListFolder;
    return listFolder.isNil() ? LibraryTarget() : shared().find(listFolder.child(entryName), volume);
}
