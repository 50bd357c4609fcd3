#include "library/LibraryRows.h"

#include "framework/AtomicFile.h"
#include "framework/FileCalls.h"
#include "framework/FileFacts.h"
#include "framework/FileName.h"
#include "framework/KeptFile.h"
#include "framework/NameMatch.h"
#include "framework/ParallelMap.h"
#include "framework/RegularFile.h"
#include "framework/ResourceFork.h"
#include "framework/Sidecar.h"
#include "framework/SidecarCache.h"
#include "platform/AliasRecord.h"

#include <QLocale>
#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace LibraryRows {
namespace {

const QByteArray ShvK("ShvK");

// The kept sidecars are a file the program keeps for itself.
constexpr uint keptSidecarsMode = 0600;

bool isCandidateName(const QString& name)
{
    return !name.startsWith(u'.');
}

// An item's path, made in one block of its own size: the kept sidecars hold it as long
// as the list holds its item.
QString pathIn(const QString& folder, const QString& name)
{
    QString path;
    path.reserve(folder.size() + 1 + name.size());
    return path.append(folder).append(u'/').append(name);
}

// The sidecars of the list folder's entries, read again only when they changed.
SidecarCache& entrySidecars()
{
    static SidecarCache sidecars;
    return sidecars;
}

// The file of kept sidecars that restoreSidecars() named, read by the next build:
// the length of its list bounds the file, and only its items' records are restored.
QString& pendingKeptSidecars()
{
    static QString keptFile;
    return keptFile;
}

// Why the kept sidecars were not restored, in part or at all; "" when they were or
// there are none. The file is read whole or not at all, never mapped: one cut short
// while it is read restores nothing, where a mapping would end the program at the
// first page past its new end; one replaced meanwhile is read as it was opened.
QString restoreKeptSidecars(const QString& keptFile, const QStringList& items)
{
    RegularFile file(KeptFile::pathOf(keptFile), RegularFile::Links::Refuse);
    if (file.isMissing())
        return {};
    const bool fits = file.isOpen() && file.size() <= SidecarCache::largestSaved(items.size());
    QByteArray bytes(fits ? qsizetype(file.size()) : 0, Qt::Uninitialized);
    const bool whole = fits && file.readWhole(bytes.data());
    const QSet<QString> listed(items.cbegin(), items.cend());
    // No bytes restore nothing.
    const QString restored =
        entrySidecars().restore(whole ? QByteArrayView(bytes) : QByteArrayView(), [&listed](const QString& path) {
            const auto item = listed.constFind(path);
            return item == listed.cend() ? std::nullopt : std::optional(*item);
        });
    if (!file.isOpen())
        return file.lastError();
    if (!fits)
        return QStringLiteral("it is larger than the sidecars of %1 items can be").arg(items.size());
    if (!whole)
        return file.lastError();
    if (bytes.isEmpty())
        return QStringLiteral("it is empty");
    return restored;
}

// A file that is not restored whole is written anew after the build.
void restorePendingSidecars(const QStringList& items)
{
    const QString keptFile = std::exchange(pendingKeptSidecars(), QString());
    if (keptFile.isEmpty())
        return;
    const QString why = restoreKeptSidecars(keptFile, items);
    if (!why.isEmpty())
        qWarning("%s: %s", qUtf8Printable(FileName::shown(keptFile)), qUtf8Printable(why));
}

// Alias records as decoded by earlier builds, by their bytes: an entry whose alias
// did not change is not decoded again. Only the records met by a build are kept, and
// only as far as a row resolves them; the texts of their volume, alike in most records,
// are held once.
class AliasRecords {
public:
    // The record those bytes hold; nullptr when they hold none. Valid until the next
    // call changes the records kept.
    const AliasRecord* decode(const QByteArray& bytes)
    {
        auto known = m_known.find(bytes);
        if (known == m_known.end())
            known = m_known.insert(bytes, Known{shared(AliasRecord::decodeTarget(bytes)), 0});
        known->metIn = m_build;
        return known->record ? &*known->record : nullptr;
    }

    // The record kept for those bytes (nullptr when they hold none); nothing when they
    // are not known. Any thread may ask while none changes the records kept.
    std::optional<const AliasRecord*> kept(const QByteArray& bytes) const
    {
        const auto known = m_known.constFind(bytes);
        if (known == m_known.cend())
            return std::nullopt;
        return known->record ? &*known->record : nullptr;
    }

    // Keeps a record decoded elsewhere ahead of its decode().
    void keep(const QByteArray& bytes, std::optional<AliasRecord> record)
    {
        if (!m_known.contains(bytes))
            m_known.emplace(bytes, Known{shared(std::move(record)), 0});
    }

    void keepOnlyMet()
    {
        m_known.removeIf([this](const auto& known) { return known.value().metIn != m_build; });
        m_volumeTexts.removeIf([](const QString& text) { return text.isDetached(); }); // held by no record
        ++m_build;
    }

private:
    struct Known {
        std::optional<AliasRecord> record;
        quint64 metIn = 0; // the last build that met it
    };

    std::optional<AliasRecord> shared(std::optional<AliasRecord> record)
    {
        if (record) {
            for (QString* text : {&record->volumeName, &record->volumeUuid, &record->mountPoint})
                *text = *m_volumeTexts.insert(*text);
        }
        return record;
    }

    QHash<QByteArray, Known> m_known;
    QSet<QString> m_volumeTexts; // shared by the records kept
    quint64 m_build = 1;
};

AliasRecords& aliasRecords()
{
    static AliasRecords records;
    return records;
}

// One entry as its file and sidecar tell it, read once.
struct EntryFile {
    bool isEntry = false;
    bool isLink = false;
    ResourceMap resources;
};

// An alias file is flagged so in its Finder info. An empty file whose sidecar is
// a file with bytes that do not decode is taken for a damaged entry, so that it
// still shows (as a missing library) instead of vanishing from the list. A sidecar
// that is no regular file holds no Finder info: its item is no entry.
EntryFile readEntry(const QString& path, FileCalls::Kind kind)
{
    EntryFile entry;
    if (kind == FileCalls::Kind::Link) {
        entry.isEntry = entry.isLink = true;
        return entry;
    }
    const SidecarCache::Entry& sidecar = entrySidecars().read(path);
    if (!sidecar.readable)
        return entry;
    if (sidecar.finderFlags() & FinderFlags::isAlias) {
        entry.isEntry = true;
        entry.resources = sidecar.resources();
    } else {
        const bool unread = !sidecar.hasResourceFork()
                         && sidecar.finderInfo().count('\0') == AppleDouble::finderInfoSize;
        entry.isEntry = unread && FileCalls::kindOf(path) == FileCalls::Kind::File && FileCalls::sizeOf(path) == 0
                     && sidecar.size > 0;
    }
    return entry;
}

bool isEntryItem(const QString& folder, const FileCalls::Item& item)
{
    return isCandidateName(item.name) && readEntry(folder + u'/' + item.name, item.kind).isEntry;
}

// Where an entry leads to its library.
struct Way {
    QString entryPath;
    bool isLink = false;
    const QByteArray* recordBytes = nullptr; // an alias entry's record, when it holds one
    const AliasRecord* record = nullptr;     // those bytes decoded, once the ways are looked at
};

// A way looked at on any thread: the library at its stored place, and the way's
// record when it was decoded for the look (the records kept did not know it yet).
struct LookedAt {
    FoundLibrary library;
    bool decoded = false;
    std::optional<AliasRecord> record; // the decoded record, when the bytes hold one
};

// The library as the file system alone finds it: a link entry's target, or where an
// alias entry's record stored it; path "" when it is not there.
FoundLibrary findAtStoredPath(const Way& way, const AliasRecord* record)
{
    FoundLibrary found;
    if (way.isLink) {
        found.link = way.entryPath;
        found.path = FileCalls::realPath(way.entryPath);
        if (!found.path.isEmpty())
            found.stamp = FileStamp::of(found.path);
    } else if (record) {
        found.path = record->resolveAtStoredPath(&found.stamp);
    }
    return found;
}

// Then, in order: an alias entry's library not at its stored path is looked for on
// its volume, which may be mounted for it. Path "" when it cannot be found.
FoundLibrary resolve(FoundLibrary found, const Way& way, bool mount)
{
    if (!way.record)
        return found;
    if (found.path.isEmpty())
        found.path = way.record->resolveOnVolume(mount, &found.stamp);
    found.atRecordedPath = found.path == way.record->targetPath;
    return found;
}

QString resourceText(const ResourceMap& resources, int id)
{
    const auto* found = resources.find(ShvK, qint16(id));
    return found ? QString::fromUtf8(found->data) : QString();
}

// Items of a folder up to a limit: sidecars are not items, hidden files are.
int countItems(const QString& folder, int limit)
{
    const QStringList names = FileCalls::names(folder, FileCalls::Order::AsListed);
    const auto count = std::count_if(names.begin(), names.end(),
                                     [](const QString& name) { return !Sidecar::isSidecarName(name); });
    return int(std::min<qsizetype>(count, limit));
}

QString lockedFlag(const QString& name, const QString& target, const Context& context)
{
    if (context.keptLocks) {
        // A protected entry the list has not seen under this very name (renamed or
        // put there by another program, in another letter case too), or not seen
        // protected, starts locked: a lock never opens by itself.
        const QString kept = context.keptLocks->value(name);
        return kept.isEmpty() ? QStringLiteral("true") : kept;
    }
    const bool openInIPhoto = context.iPhotoRunning && !target.isEmpty() && target == context.iPhotoLibrary;
    return openInIPhoto ? QStringLiteral("false") : QStringLiteral("true");
}

// A way's record decoded, or taken from those kept, and its library looked for where
// the record stored it: in one pass over the ways, on worker threads when they are many.
LookedAt lookAtStoredPlace(const Way& way)
{
    LookedAt looked;
    const AliasRecord* record = nullptr;
    if (way.recordBytes) {
        if (const std::optional<const AliasRecord*> kept = aliasRecords().kept(*way.recordBytes)) {
            record = *kept;
        } else {
            looked.decoded = true;
            looked.record = AliasRecord::decodeTarget(*way.recordBytes);
            record = looked.record ? &*looked.record : nullptr;
        }
    }
    looked.library = findAtStoredPath(way, record);
    return looked;
}

class Builder {
public:
    Builder(const FolderItems& folder, const Context& context)
        : m_folder(folder.folder), m_listed(folder.items), m_context(context)
    {
    }

    // The sidecars and alias records a first look meets are read on worker threads
    // first; the rows are then made in the folder's order.
    Listing build()
    {
        QList<qsizetype> candidates; // by their index in the listing
        QStringList sidecarOwners;
        candidates.reserve(m_listed.size());
        sidecarOwners.reserve(m_listed.size());
        m_paths.resize(m_listed.size());
        for (qsizetype i = 0; i < m_listed.size(); ++i) {
            const FileCalls::Item& item = m_listed[i];
            if (!isCandidateName(item.name))
                continue;
            candidates << i;
            m_paths[i] = pathIn(m_folder, item.name);
            if (item.kind != FileCalls::Kind::Link)
                sidecarOwners << m_paths[i];
        }
        restorePendingSidecars(sidecarOwners);
        entrySidecars().prefetch(sidecarOwners);
        QList<EntryFile> entries;
        entries.reserve(candidates.size());
        for (qsizetype i : std::as_const(candidates))
            entries << readEntry(m_paths[i], m_listed[i].kind);
        QList<Way> ways;
        ways.reserve(entries.size());
        m_isEntry.resize(m_listed.size());
        for (qsizetype c = 0; c < candidates.size(); ++c) {
            m_isEntry[candidates[c]] = entries[c].isEntry;
            if (entries[c].isEntry) {
                const auto* alis = entries[c].resources.find("alis", 0);
                ways.append({m_paths[candidates[c]], entries[c].isLink, alis ? &alis->data : nullptr});
            }
        }
        // Each library's stat, on worker threads: the look on its volume, which may
        // mount it, follows in order.
        const QList<FoundLibrary> atStoredPaths = lookAtStoredPlaces(ways);
        m_result.rows.reserve(ways.size());
        m_result.libraries.reserve(ways.size());
        for (qsizetype c = 0, way = 0; c < candidates.size(); ++c) {
            if (entries[c].isEntry) {
                addEntry(m_listed[candidates[c]].name, m_paths[candidates[c]], entries[c],
                         resolve(atStoredPaths[way], ways[way], m_context.mount));
                ++way;
            }
        }
        if (!m_context.selectName.isEmpty())
            m_result.selectRow = NameMatch::indexOf(
                int(m_result.rows.size()), [this](int row) { return m_result.rows[row][NameCell]; },
                m_context.selectName);
        entrySidecars().dropUnused();
        aliasRecords().keepOnlyMet();
        return std::move(m_result);
    }

private:
    // The ways' records are kept once the pass is done, and only then taken from
    // those kept: no pass reads the records while they change.
    static QList<FoundLibrary> lookAtStoredPlaces(QList<Way>& ways)
    {
        QList<LookedAt> looked = parallelMapped(ways, &lookAtStoredPlace);
        QList<FoundLibrary> found;
        found.reserve(looked.size());
        for (qsizetype i = 0; i < ways.size(); ++i) {
            if (looked[i].decoded)
                aliasRecords().keep(*ways[i].recordBytes, std::move(looked[i].record));
            found.append(std::move(looked[i].library));
        }
        for (Way& way : ways)
            way.record = way.recordBytes ? aliasRecords().decode(*way.recordBytes) : nullptr;
        return found;
    }

    void addEntry(const QString& name, const QString& path, const EntryFile& entry, const FoundLibrary& library)
    {
        const QString& target = library.path;
        m_result.libraries.append(library);
        const int row = int(m_result.rows.size());
        QStringList cells(7);
        cells[NameCell] = name;
        markRow(row, path, target);
        const QString position = resourceText(entry.resources, 1502);
        cells[PositionCell] = position.isEmpty() ? QStringLiteral("0;0") : position;
        cells[PasswordCell] = resourceText(entry.resources, 1500);
        cells[AccountCell] = resourceText(entry.resources, 1501);
        if (!cells[PasswordCell].isEmpty())
            cells[LockedCell] = lockedFlag(name, target, m_context);
        describeLibrary(cells, name, target, library.stamp);
        m_result.rows.append(cells);
    }

    void markRow(int row, const QString& path, const QString& target)
    {
        if (!target.isEmpty()) {
            if (target == m_context.iPhotoLibrary)
                m_result.iPhotoRow = row;
            if (target == m_context.iAppsLibrary)
                m_result.iAppsRow = row;
            if (target == m_context.apertureLibrary)
                m_result.apertureRow = row;
            if (target == m_context.defaultLibrary)
                m_result.defaultLibraryListed = true;
        }
        if (!m_context.registerOnQuitLib.isEmpty() && path == m_context.registerOnQuitLib)
            m_result.registerOnQuitRow = row;
    }

    void describeLibrary(QStringList& cells, const QString& name, const QString& target, const FileStamp& library)
    {
        if (target.isEmpty() || !library.isFolder) {
            cells[DateCell] = QStringLiteral("n/a");
            return;
        }
        cells[DateCell] = dateText(library.modifiedNs);
        if (const qsizetype thumbnail = listedCompanion(thumbnailName(name)); thumbnail >= 0) {
            const int code = FirstThumbnail + int(m_result.thumbnails.size());
            m_result.thumbnails.append({code, m_paths[thumbnail]});
            cells[PictureCell] = QString::number(code);
        } else {
            cells[PictureCell] = QString::number(m_context.pictures ? builtInPictureCode(target) : PictureNotLookedFor);
        }
    }

    QString m_folder;
    const QList<FileCalls::Item>& m_listed;
    const Context& m_context;
    std::vector<bool> m_isEntry; // by the index of the listing
    QStringList m_paths;         // of the entries it may hold, by the index of the listing
    // The index in the listing of the companion of that name; -1 when none is listed (an
    // entry of that name is none). The listing is sorted by name.
    qsizetype listedCompanion(const QString& name) const
    {
        const auto byName = [](const FileCalls::Item& item, const QString& wanted) { return item.name < wanted; };
        const auto found = std::lower_bound(m_listed.begin(), m_listed.end(), name, byName);
        const qsizetype index = found - m_listed.begin();
        return found != m_listed.end() && found->name == name && !m_isEntry[index] ? index : -1;
    }

    // The short date of the day a modification time falls on here. The bounds of each
    // day met are kept, so that the zone's rules are asked once a day, not once a row;
    // libraries changed on the same day share its text, written once.
    QString dateText(qint64 modifiedNs)
    {
        const qint64 ms = modifiedNs / 1000000;
        const auto after = m_days.upper_bound(ms);
        if (after != m_days.begin() && ms < std::prev(after)->second.endMs)
            return std::prev(after)->second.text;
        const QDate date = m_zone.isValid() ? QDateTime::fromMSecsSinceEpoch(ms, m_zone).date()
                                            : QDateTime::fromMSecsSinceEpoch(ms).date();
        const QString text = m_locale.toString(date, QLocale::ShortFormat);
        const qint64 start = startOfDayMs(date);
        const qint64 end = startOfDayMs(date.addDays(1));
        if (start <= ms && ms < end)
            m_days.insert_or_assign(start, Day{end, text});
        return text;
    }

    qint64 startOfDayMs(QDate date) const
    {
        return (m_zone.isValid() ? date.startOfDay(m_zone) : date.startOfDay()).toMSecsSinceEpoch();
    }

    struct Day {
        qint64 endMs; // the next day's start
        QString text;
    };
    const QLocale m_locale = QLocale::system();
    const QTimeZone m_zone = QTimeZone::systemTimeZone();
    std::map<qint64, Day> m_days; // by the day's start, in milliseconds since the epoch
    Listing m_result;
};

} // namespace

FolderItems itemsIn(const QString& folder)
{
    FolderItems found{folder, {}, !folder.isEmpty() && FileCalls::targetKindOf(folder) == FileCalls::Kind::Folder};
    if (found.isFolder)
        found.items = FileCalls::items(folder);
    return found;
}

Listing build(const FolderItems& listFolder, const Context& context)
{
    return Builder(listFolder, context).build();
}

Listing build(const QString& listFolder, const Context& context)
{
    return build(itemsIn(listFolder), context);
}

void restoreSidecars(const QString& keptFile)
{
    pendingKeptSidecars() = keptFile;
}

// A failed write has logged its reason.
void keepSidecars(const QString& keptFile)
{
    if (!entrySidecars().changedSinceSaved())
        return;
    std::optional<AtomicFile::Staged> staged = KeptFile::stage(keptFile, entrySidecars().saved(), keptSidecarsMode);
    if (staged)
        staged->place();
}

bool isEntry(const QString& folder, const QString& name)
{
    return isCandidateName(name) && isEntryItem(folder, {name, FileCalls::kindOf(folder + u'/' + name)});
}

bool isEntryFile(const QString& folder, const QString& name)
{
    const QString item = Sidecar::isSidecarName(name) ? itemNameOf(name) : name;
    const FileCalls::Kind kind = FileCalls::kindOf(folder + u'/' + item);
    return kind != FileCalls::Kind::Missing && isEntryItem(folder, {item, kind});
}

bool belongsToAnother(const QString& folder, const QString& name, const QString& entryName)
{
    if (isEntryFile(folder, name))
        return true;
    const QString item = Sidecar::isSidecarName(name) ? itemNameOf(name) : name;
    const QString suffix = savedPrefsName(QString());
    return item == legacyName(entryName) && entryName.endsWith(suffix)
        && isEntry(folder, legacyName(entryName.chopped(suffix.size())));
}

int entryCount(const QString& folder)
{
    const FolderItems found = itemsIn(folder);
    if (!found.isFolder)
        return -1;
    return int(std::count_if(found.items.begin(), found.items.end(),
                             [&](const FileCalls::Item& item) { return isEntryItem(folder, item); }));
}

int hasEntries(const FolderItems& folder)
{
    if (!folder.isFolder)
        return -1;
    const auto isEntryHere = [&](const FileCalls::Item& item) { return isEntryItem(folder.folder, item); };
    return std::any_of(folder.items.begin(), folder.items.end(), isEntryHere) ? 1 : 0;
}

int builtInPictureCode(const QString& libraryFolder)
{
    if (countItems(libraryFolder, 3) <= 2)
        return EmptyFolderPicture;
    const bool autoImport = FileCalls::targetKindOf(libraryFolder + QStringLiteral("/Auto Import"))
                         != FileCalls::Kind::Missing;
    return autoImport ? LibraryPicture : ProgramPicture;
}

QString thumbnailName(const QString& entryName)
{
    return QStringLiteral("TB_") + entryName + QStringLiteral(".jpg");
}

QString savedPrefsName(const QString& entryName)
{
    return entryName + QStringLiteral(".plist");
}

QString legacyName(const QString& entryName)
{
    return QStringLiteral("LD_") + entryName;
}

QStringList companionNames(const QString& entryName)
{
    return {legacyName(entryName), thumbnailName(entryName), savedPrefsName(entryName)};
}

QStringList ownerNames(const QString& fileName)
{
    QStringList owners;
    const auto addOwner = [&](const QString& prefix, const QString& suffix) {
        if (fileName.size() > prefix.size() + suffix.size() && fileName.startsWith(prefix) && fileName.endsWith(suffix))
            owners << fileName.mid(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    };
    addOwner(QStringLiteral("LD_"), QString());
    addOwner(QStringLiteral("TB_"), QStringLiteral(".jpg"));
    addOwner(QString(), QStringLiteral(".plist"));
    return owners;
}

} // namespace LibraryRows
