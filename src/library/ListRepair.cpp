#include "library/ListRepair.h"

#include "framework/FileCalls.h"
#include "framework/FileFacts.h"
#include "framework/FileName.h"
#include "framework/FolderItem.h"
#include "framework/RegularFile.h"
#include "framework/Sidecar.h"
#include "framework/Unfinished.h"
#include "library/EntryChange.h"
#include "library/KeptAside.h"
#include "library/LibraryRows.h"

#include <QSet>
#include <algorithm>
#include <optional>

namespace {

// A record holds two entry names and the names of eight files with their identities;
// a name has at most 264 bytes (a thumbnail's sidecar), each at most three long encoded.
constexpr qint64 largestRecord = 16384;

// The names one listing of the list folder found, for the steps below: nothing else
// changes the folder while they run but their own moves, which they take out or,
// where they moved more than one item, have the folder listed again for.
class Listing {
public:
    Listing(const QString& folder, QStringList names, FileCalls::Order order = FileCalls::Order::AsListed)
        : m_folder(folder), m_names(std::move(names)), m_present(m_names.begin(), m_names.end()),
          m_sorted(order == FileCalls::Order::Sorted)
    {
    }

    const QString& folder() const { return m_folder; }
    // The names in the folder's own order; sortedNames() where the order shows (what
    // is moved first, the log): in a large folder the sort costs more than the listing.
    const QStringList& names() const { return m_names; }
    const QStringList& sortedNames()
    {
        if (!m_sorted)
            m_names.sort();
        m_sorted = true;
        return m_names;
    }
    bool has(const QString& name) const { return m_present.contains(name); }
    bool hasAny(const QStringList& names) const
    {
        return std::any_of(names.begin(), names.end(), [&](const QString& name) { return has(name); });
    }
    void takeOut(const QString& name) { m_present.remove(name); }
    void listAgain() { *this = Listing(m_folder, FileCalls::names(m_folder, FileCalls::Order::AsListed)); }

private:
    QString m_folder;
    QStringList m_names;
    QSet<QString> m_present;
    bool m_sorted;
};

// The list folder's names as the list's refresh lists it, which then finds that
// listing kept when nothing was swept or moved.
QStringList listedNames(const FileCalls::ListingAhead& listFolder)
{
    // Read through as const: the listing is shared with the one kept.
    const QList<FileCalls::Item> items = listFolder.items();
    QStringList names;
    names.reserve(items.size());
    for (const FileCalls::Item& item : items)
        names << item.name;
    return names;
}

// Each folder is listed once; the list folder's listing, less what was swept from
// it, is answered for the steps after.
Listing sweep(const FileCalls::ListingAhead& listed, const QStringList& folders)
{
    const QString& listFolder = listed.folder();
    std::optional<QStringList> listNames;
    for (const QString& folder : folders) {
        QStringList names = folder == listFolder ? listedNames(listed)
                                                 : FileCalls::names(folder, FileCalls::Order::AsListed);
        QStringList removed = Unfinished::sweep(folder, names);
        removed.sort();
        for (const QString& name : std::as_const(removed))
            qWarning("Removed %s/%s, left unfinished by a program that ended", qUtf8Printable(FileName::shown(folder)),
                     qUtf8Printable(FileName::shown(name)));
        if (folder == listFolder)
            listNames = std::move(names);
    }
    return Listing(listFolder, listNames ? std::move(*listNames) : listedNames(listed), FileCalls::Order::Sorted);
}

// Answers false while a recorded change could not be taken: the list then stays
// as it is for the next start.
bool takePendingChange(Listing& listing, KeptAside& kept)
{
    const QString& listFolder = listing.folder();
    const QString path = EntryChange::recordPath(listFolder);
    if (!isPresent(path))
        return true;
    RegularFile file(path, RegularFile::Links::Refuse);
    const std::optional<QByteArray> bytes = file.readAll(largestRecord);
    if (file.failedForNow()) {
        qWarning("Could not read the change recorded in %s: %s", qUtf8Printable(FileName::shown(path)),
                 qUtf8Printable(file.lastError()));
        return false;
    }
    const std::optional<EntryChange> change = bytes ? EntryChange::decode(*bytes) : std::nullopt;
    const auto keepRecordAside = [&](const QString& what) {
        qWarning("%s %s; the list folder is repaired without it", qUtf8Printable(FileName::shown(path)),
                 qUtf8Printable(what));
        kept.keepFromProgramFolder(FileCalls::nameOf(path));
        return true;
    };
    if (!change)
        return keepRecordAside(QStringLiteral("is damaged"));
    if (change->namesTwoEntries(listFolder))
        return keepRecordAside(QStringLiteral("names the rename of \"%1\" to \"%2\", which are both entries")
                                   .arg(FileName::shown(change->name()), FileName::shown(change->newName())));
    QString why;
    const bool finishing = change->canFinish(listFolder);
    const bool taken = finishing ? change->finish(listFolder, &why) : change->undo(listFolder, &why);
    if (taken && EntryChange::clearRecord(listFolder, &why)) {
        listing.listAgain();
        qWarning("%s the %s of \"%s\" cut short", finishing ? "Finished" : "Took back",
                 change->kind() == EntryChange::Kind::Rename ? "rename" : "delete",
                 qUtf8Printable(FileName::shown(change->name())));
        return true;
    }
    qWarning("Could not take up the change recorded in %s: %s", qUtf8Printable(FileName::shown(path)),
             qUtf8Printable(why));
    return false;
}

// Whether the folder holds a companion of the entry of one of those names; another
// entry's file is none.
bool hasCompanionNamed(const QString& folder, const QStringList& names, const QString& entryName)
{
    return std::any_of(names.begin(), names.end(), [&](const QString& name) {
        return isPresent(folder + u'/' + name) && !LibraryRows::belongsToAnother(folder, name, entryName);
    });
}

// An older program renamed the entry before its sidecar: a kill between left the
// entry's records in a sidecar whose item is gone and the entry an empty file.
// Answers whether the records were joined.
bool joinOrphan(const Listing& listing)
{
    const QString& listFolder = listing.folder();
    QStringList orphans, bare;
    for (const QString& name : listing.names()) {
        if (Sidecar::isSidecarName(name)) {
            const QString item = itemNameOf(name);
            if (!listing.has(item) && (Sidecar::read(listFolder + u'/' + item).finderFlags() & FinderFlags::isAlias))
                orphans << item;
        } else if (!name.startsWith(u'.') && !listing.has(sidecarName(name))
                   && !listing.hasAny(LibraryRows::ownerNames(name))) {
            const QString path = listFolder + u'/' + name;
            if (FileCalls::kindOf(path) == FileCalls::Kind::File && FileCalls::sizeOf(path) == 0)
                bare << name;
        }
    }
    if (orphans.size() != 1 || bare.size() != 1)
        return false;
    const QString from = orphans.first(), to = bare.first();
    FolderItem entry = FolderItem(listFolder).child(from);
    if (!entry.completeRename(to)) {
        qWarning("Could not join the records of \"%s\" to \"%s\": %s", qUtf8Printable(FileName::shown(from)),
                 qUtf8Printable(FileName::shown(to)), qUtf8Printable(entry.lastError()));
        return false;
    }
    qWarning("Joined the records of \"%s\" to \"%s\"", qUtf8Printable(FileName::shown(from)),
             qUtf8Printable(FileName::shown(to)));
    if (hasCompanionNamed(listFolder, LibraryRows::companionNames(to), to))
        return true;
    const QStringList oldNames = LibraryRows::companionNames(from), newNames = LibraryRows::companionNames(to);
    for (qsizetype i = 0; i < oldNames.size(); ++i) {
        FolderItem companion = FolderItem(listFolder).child(oldNames[i]);
        if (!hasCompanionNamed(listFolder, {oldNames[i]}, from))
            continue;
        if (isPresent(listFolder + u'/' + newNames[i]))
            qWarning("Left %s as it is: another entry's file holds its new name \"%s\"",
                     qUtf8Printable(FileName::shown(oldNames[i])), qUtf8Printable(FileName::shown(newNames[i])));
        else if (!companion.completeRename(newNames[i]))
            qWarning("Could not give %s its entry's name: %s", qUtf8Printable(FileName::shown(oldNames[i])),
                     qUtf8Printable(companion.lastError()));
    }
    return true;
}

// Whether a name of the listing goes aside as things stand: a sidecar whose item is
// not there (the item's name is kept), a companion without an owner.
bool isStray(const Listing& listing, const QString& name)
{
    if (!listing.has(name))
        return false; // went with its item
    if (Sidecar::isSidecarName(name))
        return !listing.has(itemNameOf(name));
    // Only a companion without an owner has its sidecar read.
    const QStringList owners = LibraryRows::ownerNames(name);
    return !owners.isEmpty() && !listing.hasAny(owners) && !LibraryRows::isEntryFile(listing.folder(), name);
}

void keepStrays(Listing& listing, KeptAside& kept)
{
    // Most starts find none; only then are the names put in order.
    const auto stray = [&](const QString& name) { return isStray(listing, name); };
    if (std::none_of(listing.names().begin(), listing.names().end(), stray))
        return;
    for (const QString& name : listing.sortedNames()) {
        if (!stray(name))
            continue;
        // An item kept aside takes its sidecar along.
        const QString item = Sidecar::isSidecarName(name) ? itemNameOf(name) : name;
        if (kept.keep(item)) {
            listing.takeOut(item);
            listing.takeOut(sidecarName(item));
        }
    }
}

} // namespace

namespace ListRepair {

void run(const FileCalls::ListingAhead& listFolder, const QStringList& sweptFolders)
{
    Listing listing = sweep(listFolder, sweptFolders);
    KeptAside kept(listFolder.folder());
    if (!takePendingChange(listing, kept))
        return;
    if (joinOrphan(listing))
        listing.listAgain();
    keepStrays(listing, kept);
}

} // namespace ListRepair
