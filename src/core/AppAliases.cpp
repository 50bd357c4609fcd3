// Alias files of the library list and free file names.
#include "core/App.h"
#include "core/excetptionTracker.h"
#include "framework/ResourceFork.h"
#include "framework/Sidecar.h"
#include "platform/AliasFile.h"

#include <QSet>

namespace {

constexpr quint16 IsAliasFlag = 0x8000;

// Makes the alias file of target in folder. createFirst makes the empty data
// file before the resource fork; otherwise the fork brings the file into being.
FolderItem writeAlias(const FolderItem& target, const FolderItem& folder, bool createFirst)
{
    const auto record = target.isNil() ? std::nullopt : AliasRecord::forTarget(target.posixPath());
    if (!record)
        return {};
    const FolderItem candidate = App()->uniqueFName(target.name(), folder);
    if (candidate.isNil() || candidate.exists())
        return {};
    if (createFirst && !candidate.createEmptyFile())
        return {};
    const auto fork = candidate.createResourceFork();
    if (!fork || !fork->addResource(record->encode(), "alis", 0))
        return {};
    if (target.isDirectory()) {
        candidate.setMacType("fdrp");
        candidate.setMacCreator("MACS");
    } else {
        candidate.setMacType(target.macType());
        candidate.setMacCreator(target.macCreator());
    }
    candidate.setFinderFlags(candidate.finderFlags() | IsAliasFlag);
    fork->close();
    return candidate;
}

// The first free name in folder, a name counting as taken when an item of that
// name exists in any letter case. Sidecars ("._*") are not items: they take no
// name, and no item is given a name of their form.
FolderItem freeName(const QString& name, const FolderItem& folder,
                    const std::optional<QString>& extension)
{
    if (folder.isNil() || !folder.isDirectory() || Sidecar::isSidecarName(name))
        return {};
    QSet<QString> taken;
    for (const FolderItem& item : folder.items())
        taken.insert(item.name().toCaseFolded());
    const QString suffix = extension ? "." + *extension : QString();
    QString candidate = name + suffix;
    for (int n = 2; taken.contains(candidate.toCaseFolded()); ++n)
        candidate = name + " " + QString::number(n) + suffix;
    return folder.child(candidate);
}

} // namespace

FolderItem App::MakeAlias(const FolderItem& target)
{
    try {
        const FolderItem list = prefsFolder.isNil() ? FolderItem() : prefsFolder.child("SVList");
        return writeAlias(target, list, true);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.MakeAlias (folderItem)");
    }
}

FolderItem App::MakeAlias(const FolderItem& target, const FolderItem& folder)
{
    try {
        return writeAlias(target, folder, false);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.MakeAlias (folderItem, folderItem)");
    }
}

FolderItem App::uniqueFName(const QString& name, const FolderItem& folder)
{
    try {
        return freeName(name, folder, std::nullopt);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.uniqueFName (string, folderItem)");
    }
}

FolderItem App::uniqueFName(const QString& name, const FolderItem& folder, const QString& extension)
{
    try {
        return freeName(name, folder, extension);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.uniqueFName (string, folderItem, string)");
    }
}

FolderItem App::resolveAlias(const FolderItem& file, bool mount)
{
    try {
        return AliasFile::resolve(file, mount);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.resolveAlias");
    }
}

QString App::aliasInfo(const FolderItem& file, int index)
{
    try {
        return AliasFile::info(file, index);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.aliasInfo");
    }
}
