// Alias files of the library list and free file names.
#include "core/App.h"
#include "core/FreeNames.h"
#include "core/excetptionTracker.h"
#include "formats/ResourceMap.h"
#include "framework/FileFacts.h"
#include "framework/Sidecar.h"
#include "platform/AliasFile.h"


namespace {

// Makes the alias file of target in folder: an empty file whose sidecar holds the
// Finder info and the fork with the record, written once.
FolderItem writeAlias(const FolderItem& target, const FolderItem& folder)
{
    // A nil target skips building the record, so a nil target and a target that gets no record
    // both end here with a nil item and nothing written.
    const auto record = target.isNil() ? std::nullopt : AliasRecord::forTarget(target.posixPath());
    if (!record)
        return {};
    // The alias is named after the target and made unique within the folder; a nil answer also
    // ends with a nil item and nothing written.
    const FolderItem candidate = App()->uniqueFName(target.name(), folder);
    if (candidate.isNil())
        return {};
    ResourceMap fork;
    // The fork holds a single "alis" resource whose data is the encoded alias record.
    fork.add({"alis", 0, {}, 0, record->encode()});
    AppleDouble sidecar;
    sidecar.setResourceFork(fork.encode());
    // A folder target gets the type "fdrp" and the creator "MACS"; a file target copies its own
    // type and creator as Latin-1 bytes.
    const bool folderTarget = target.isDirectory();
    sidecar.setMacType(folderTarget ? QByteArray("fdrp") : target.macType().toLatin1());
    sidecar.setMacCreator(folderTarget ? QByteArray("MACS") : target.macCreator().toLatin1());
    sidecar.setFinderFlags(FinderFlags::isAlias);
    // A failed creation answers a nil item, the same result as the earlier refusals.
    return candidate.createEmptyFile(sidecar) ? candidate : FolderItem();
}

} // namespace

// With no folder given, the alias goes into the "SVList" child of the preferences folder; a nil
// preferences folder hands writeAlias a nil folder.
FolderItem App::MakeAlias(const FolderItem& target)
{
    // A RuntimeException is passed to excetptionTracker::escalate, labelled with this method and
    // its argument types.
    try {
        const FolderItem list = prefsFolder.isNil() ? FolderItem() : prefsFolder.child("SVList");
        return writeAlias(target, list);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.MakeAlias (folderItem)");
    }
}

FolderItem App::MakeAlias(const FolderItem& target, const FolderItem& folder)
{
    try {
        return writeAlias(target, folder);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.MakeAlias (folderItem, folderItem)");
    }
}

// No extension is passed (std::nullopt), unlike the three-argument overload below.
FolderItem App::uniqueFName(const QString& name, const FolderItem& folder)
{
    try {
        return FreeNames::find(name, folder, std::nullopt);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.uniqueFName (string, folderItem)");
    }
}

FolderItem App::uniqueFName(const QString& name, const FolderItem& folder, const QString& extension)
{
    try {
        return FreeNames::find(name, folder, extension);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.uniqueFName (string, folderItem, string)");
    }
}

// The found pointer is handed on unchanged to AliasFile::resolve.
FolderItem App::resolveAlias(const FolderItem& file, bool mount, FileStamp* found)
{
    try {
        return AliasFile::resolve(file, mount, found);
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
