#include "library/ListRepair.h"

#include "framework/FileCalls.h"
#include "framework/FolderItem.h"
#include "framework/RegularFile.h"
#include "framework/Sidecar.h"
#include "framework/Unfinished.h"
#include "library/EntryChange.h"
#include "library/KeptAside.h"
#include "library/LibraryRows.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace {

constexpr quint16 IsAliasFlag = 0x8000;
// A record holds two names of at most 255 bytes, each at most three times as long encoded.
constexpr qint64 LargestRecord = 4096;

bool isThere(const QString& path)
{
    return FileCalls::kindOf(path) != FileCalls::Kind::Missing;
}

void sweep(const QStringList& folders)
{
    for (const QString& folder : folders)
        for (const QString& name : Unfinished::sweep(folder))
            qWarning("Removed %s/%s, left unfinished by a program that ended", qUtf8Printable(folder), qUtf8Printable(name));
}

// Answers false while a recorded change could not be taken: the list then stays
// as it is for the next start.
bool takePendingChange(const QString& listFolder, KeptAside& kept)
{
    const QString path = EntryChange::recordPath(listFolder);
    if (!isThere(path))
        return true;
    const std::optional<QByteArray> bytes = RegularFile::read(path, LargestRecord, RegularFile::Links::Refuse);
    const std::optional<EntryChange> change = bytes ? EntryChange::decode(*bytes) : std::nullopt;
    if (!change) {
        qWarning("%s is damaged; the list folder is repaired without it", qUtf8Printable(path));
        kept.keepFromProgramFolder(QFileInfo(path).fileName());
        return true;
    }
    QString why;
    const bool renameBack = change->kind() == EntryChange::Kind::Rename && !change->canFinish(listFolder);
    const bool taken = renameBack ? change->undo(listFolder, &why) : change->finish(listFolder, &why);
    if (taken && EntryChange::clearRecord(listFolder, &why)) {
        qWarning("%s the %s of \"%s\" cut short", renameBack ? "Took back" : "Finished",
                 change->kind() == EntryChange::Kind::Rename ? "rename" : "delete", qUtf8Printable(change->name()));
        return true;
    }
    qWarning("Could not take up the change recorded in %s: %s", qUtf8Printable(path), qUtf8Printable(why));
    return false;
}

bool hasItemNamed(const QString& folder, const QStringList& names)
{
    return std::any_of(names.begin(), names.end(), [&](const QString& name) { return isThere(folder + u'/' + name); });
}

// The names a listing found, for the passes below: nothing else changes the list
// folder while they run but their own moves, which they take out.
using Present = QSet<QString>;

Present presentIn(const QStringList& names)
{
    return Present(names.begin(), names.end());
}

bool anyPresent(const Present& present, const QStringList& names)
{
    return std::any_of(names.begin(), names.end(), [&](const QString& name) { return present.contains(name); });
}

QString sidecarName(const QString& name)
{
    return QStringLiteral("._") + name;
}

// An older program renamed the entry before its sidecar: a kill between left the
// entry's records in a sidecar whose item is gone and the entry an empty file.
void joinOrphan(const QString& listFolder)
{
    QStringList orphans, bare;
    const QStringList names = FileCalls::names(listFolder);
    const Present present = presentIn(names);
    for (const QString& name : names) {
        const QString path = listFolder + u'/' + name;
        if (Sidecar::isSidecarName(name)) {
            const QString item = name.mid(2);
            if (!present.contains(item) && (Sidecar::read(listFolder + u'/' + item).finderFlags() & IsAliasFlag))
                orphans << item;
        } else if (!name.startsWith(u'.')) {
            if (!present.contains(sidecarName(name)) && !anyPresent(present, LibraryRows::ownerNames(name))
                && FileCalls::kindOf(path) == FileCalls::Kind::File && FileCalls::sizeOf(path) == 0)
                bare << name;
        }
    }
    if (orphans.size() != 1 || bare.size() != 1)
        return;
    const QString from = orphans.first(), to = bare.first();
    FolderItem entry = FolderItem(listFolder).child(from);
    if (!entry.completeRename(to)) {
        qWarning("Could not join the records of \"%s\" to \"%s\": %s", qUtf8Printable(from), qUtf8Printable(to),
                 qUtf8Printable(entry.lastError()));
        return;
    }
    qWarning("Joined the records of \"%s\" to \"%s\"", qUtf8Printable(from), qUtf8Printable(to));
    if (hasItemNamed(listFolder, LibraryRows::companionNames(to)))
        return;
    const QStringList oldNames = LibraryRows::companionNames(from), newNames = LibraryRows::companionNames(to);
    for (qsizetype i = 0; i < oldNames.size(); ++i) {
        FolderItem companion = FolderItem(listFolder).child(oldNames[i]);
        if (isThere(companion.posixPath()) && !companion.completeRename(newNames[i]))
            qWarning("Could not give %s its entry's name: %s", qUtf8Printable(oldNames[i]), qUtf8Printable(companion.lastError()));
    }
}

void keepStrays(const QString& listFolder, KeptAside& kept)
{
    const QStringList names = FileCalls::names(listFolder);
    Present present = presentIn(names);
    // An item kept aside takes its sidecar along.
    const auto keep = [&](const QString& name) {
        if (kept.keep(name)) {
            present.remove(name);
            present.remove(sidecarName(name));
        }
    };
    for (const QString& name : names) {
        if (!present.contains(name))
            continue; // went with its item
        if (Sidecar::isSidecarName(name)) {
            if (!present.contains(name.mid(2)))
                keep(name.mid(2));
            continue;
        }
        // Only a companion without an owner has its sidecar read.
        const QStringList owners = LibraryRows::ownerNames(name);
        if (!owners.isEmpty() && !anyPresent(present, owners) && !LibraryRows::isEntry(listFolder, name))
            keep(name);
    }
}

} // namespace

namespace ListRepair {

void run(const QString& listFolder, const QStringList& sweptFolders)
{
    sweep(sweptFolders);
    KeptAside kept(listFolder);
    if (!takePendingChange(listFolder, kept))
        return;
    joinOrphan(listFolder);
    keepStrays(listFolder, kept);
}

} // namespace ListRepair
