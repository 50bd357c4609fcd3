#include "framework/SidecarCache.h"

#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/FolderStamps.h"
#include "framework/Sidecar.h"

#include "framework/ParallelMap.h"

#include <QSet>
#include <QtEndian>
#include <optional>

namespace {

SidecarCache::Entry entryOf(const std::optional<AppleDouble>& sidecar, const FileStamp& stamp)
{
    return SidecarCache::Entry(sidecar.has_value(), sidecar.value_or(AppleDouble()), stamp.size);
}

} // namespace

SidecarCache::Entry::Entry(bool readable, const AppleDouble& sidecar, qint64 size, bool forkFromResources)
    : readable(readable), size(size), m_sidecar(sidecar), m_forkIsEncoding(forkFromResources)
{
}

AppleDouble SidecarCache::Entry::sidecar() const
{
    AppleDouble whole = m_sidecar;
    if (m_forkFromResources)
        whole.setResourceFork(m_resources->encode());
    return whole;
}

const ResourceMap& SidecarCache::Entry::resources() const
{
    if (!m_resources) {
        m_resources = ResourceMap::decode(m_sidecar.resourceFork());
        if (m_forkIsEncoding) {
            m_sidecar.setResourceFork({});
            m_forkFromResources = true;
        }
    }
    return *m_resources;
}

// Encodes the map once more where that is not known: for the kept form, which is
// written only when a sidecar changed.
bool SidecarCache::Entry::forkFromResources() const
{
    if (m_forkFromResources)
        return true;
    const QByteArray fork = m_sidecar.resourceFork();
    return !fork.isEmpty() && resources().encode() == fork;
}

const SidecarCache::Entry& SidecarCache::read(const QString& itemPath)
{
    Kept& kept = m_kept[itemPath];
    kept.used = true;
    if (std::exchange(kept.fresh, false))
        return kept.entry;
    // A sidecar read before is stat'ed; one never read is opened straight away and
    // stamped by its open descriptor.
    if (kept.settled && kept.stamp == FileStamp::of(Sidecar::pathFor(itemPath), FileStamp::Links::Own))
        return kept.entry;
    const qint64 began = FileStamp::clockNs();
    Sidecar::Found found;
    const std::optional<AppleDouble> sidecar = Sidecar::load(itemPath, nullptr, &found);
    // Something that is no regular file stands there: stamped as it stands. One the
    // system had no room to read is no fact about the file: never settled, it is read
    // again at the next look, and never kept for a later run.
    if (!sidecar && !found.forNow)
        found.stamp = FileStamp::of(Sidecar::pathFor(itemPath), FileStamp::Links::Own);
    kept.stamp = found.stamp;
    kept.settled = !found.forNow && found.stamp.isSettled(began);
    kept.entry = entryOf(sidecar, found.stamp);
    if (found.stamp.isInFuture(began))
        tellFutureDated({itemPath});
    m_changed = true;
    return kept.entry;
}

// A sidecar dated in the future is read at every look until the clock has passed its
// date: its stamp proves nothing unchanged before then. Each is told of once.
void SidecarCache::tellFutureDated(const QStringList& itemPaths)
{
    QStringList news;
    for (const QString& path : itemPaths) {
        if (!m_toldFuture.contains(path)) {
            m_toldFuture.insert(path);
            news.append(FileName::shown(Sidecar::pathFor(path)));
        }
    }
    if (!news.isEmpty())
        qWarning("Sidecars dated in the future are read at every look until the clock has passed their date: %s (%lld "
                 "in all)",
                 qUtf8Printable(news.first()), qlonglong(news.size()));
}

// A sidecar kept with a settled stamp is stat'ed and taken as fresh while its stamp
// holds; any other is read.
void SidecarCache::prefetch(const QStringList& itemPaths)
{
    struct Wanted {
        QString path;
        Kept* kept = nullptr; // in place until the marks below: no entry is made or dropped
    };
    struct Fetched {
        FileStamp stamp;
        bool holds = false;         // the kept sidecar is as it was read
        std::optional<Entry> entry; // read anew; none: left to read()
    };
    QList<Wanted> wanted;
    wanted.reserve(itemPaths.size());
    qsizetype unknown = 0; // items never read, which the cache grows by
    for (const QString& path : itemPaths) {
        const auto kept = m_kept.find(path);
        if (kept == m_kept.end()) {
            wanted.append({path});
            ++unknown;
        } else if (kept->settled && !kept->fresh) {
            wanted.append({path, &*kept});
        }
    }
    // A list's items share one folder, whose sidecars are then stat'ed by their names.
    const FolderStamps stamps(wanted.isEmpty() ? QString() : FileCalls::folderOf(wanted.first().path));
    const qint64 began = FileStamp::clockNs();
    const QList<Fetched> fetched = parallelMapped(wanted, [&stamps](const Wanted& item) {
        Fetched result;
        if (item.kept && item.kept->stamp == stamps.of(Sidecar::pathFor(item.path), FileStamp::Links::Own)) {
            item.kept->entry.resources();
            result.holds = true;
            return result;
        }
        Sidecar::Found found;
        const std::optional<AppleDouble> sidecar = Sidecar::loadQuietly(item.path, nullptr, &found);
        result.stamp = found.stamp;
        if (sidecar) {
            result.entry = entryOf(sidecar, result.stamp);
            result.entry->resources();
        }
        return result;
    });
    QStringList futureDated;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (fetched[i].holds)
            wanted[i].kept->fresh = true;
        if (fetched[i].entry && fetched[i].stamp.isInFuture(began))
            futureDated.append(wanted[i].path);
    }
    tellFutureDated(futureDated);
    // Only now may the table grow, which moves its entries.
    m_kept.reserve(m_kept.size() + unknown);
    for (qsizetype i = 0; i < wanted.size(); ++i)
        if (fetched[i].entry)
            keep(wanted[i].path,
                 Kept{fetched[i].stamp, fetched[i].stamp.isSettled(began), *fetched[i].entry, true, true});
}

void SidecarCache::keep(const QString& itemPath, const Kept& kept)
{
    m_kept.insert(itemPath, kept);
    m_changed = true;
}

void SidecarCache::dropUnused()
{
    for (auto kept = m_kept.begin(); kept != m_kept.end();) {
        if (kept->used) {
            kept->used = false;
            kept->fresh = false;
            ++kept;
        } else {
            kept = m_kept.erase(kept);
            m_changed = true;
        }
    }
}

namespace {

// The form saved() writes: this mark, then for each sidecar the lengths of its item's
// path (in UTF-16 units) and of its bytes, its stamp's fields, whether it was readable
// and whether its fork is its map's own encoding, all little-endian, then the path's
// units and the sidecar's bytes.
constexpr QByteArrayView savedMark("SVsc0002");
constexpr qint64 savedFieldsSize = 2 * 4 + 5 * 8 + 3;
// In UTF-16 units, no more than the bytes of the longest path the system takes.
constexpr qsizetype largestSavedPath = 4096;

template <typename T>
void appendNumber(QByteArray& bytes, T value)
{
    const T stored = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&stored), sizeof stored);
}

// Reads the saved form front to back, from a place in it; once a read runs past the
// end, every read after answers nothing and ok() is false.
class SavedReader {
public:
    explicit SavedReader(QByteArrayView bytes, qsizetype at = 0) : m_bytes(bytes), m_at(at) {}
    template <typename T>
    T number()
    {
        const QByteArrayView bytes = take(sizeof(T));
        return bytes.isEmpty() ? T() : qFromLittleEndian<T>(bytes.data());
    }
    QByteArrayView take(qsizetype length)
    {
        if (!m_ok || length < 0 || length > m_bytes.size() - m_at) {
            m_ok = false;
            return {};
        }
        m_at += length;
        return m_bytes.sliced(m_at - length, length);
    }
    qsizetype at() const { return m_at; }
    bool atEnd() const { return m_at == m_bytes.size(); }
    bool ok() const { return m_ok; }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    bool m_ok = true;
};

// One kept sidecar as the saved bytes hold it.
struct Saved {
    QByteArrayView pathUnits;
    FileStamp stamp;
    bool readable = false;
    bool forkFromResources = false;
    QByteArrayView sidecar;
};

Saved nextSaved(SavedReader& in)
{
    Saved saved;
    const quint32 pathUnits = in.number<quint32>();
    const quint32 sidecarBytes = in.number<quint32>();
    saved.stamp.size = in.number<qint64>();
    saved.stamp.modifiedNs = in.number<qint64>();
    saved.stamp.changedNs = in.number<qint64>();
    saved.stamp.inode = in.number<quint64>();
    saved.stamp.device = in.number<quint64>();
    saved.stamp.isFolder = in.number<quint8>() != 0;
    saved.readable = in.number<quint8>() != 0;
    saved.forkFromResources = in.number<quint8>() != 0;
    saved.pathUnits = in.take(qsizetype(pathUnits) * 2);
    saved.sidecar = in.take(sidecarBytes);
    return saved;
}

// The item path a kept sidecar is saved under.
QString pathOf(const Saved& saved)
{
    return QString(reinterpret_cast<const QChar*>(saved.pathUnits.data()), saved.pathUnits.size() / 2);
}

// A kept sidecar's place in the saved bytes, and its item's path as the caller holds it.
struct SavedStart {
    qsizetype start = 0;
    QString path;
};

// Where the first kept sidecar of each item `listed` names starts in the saved bytes,
// all of them read through; none, with the reason, when the bytes are of another form
// or cut short. The sidecars of other items are passed over: a list that shrank, or
// whose delete was cut short, leaves them. *records counts all.
std::optional<QList<SavedStart>> savedStarts(QByteArrayView bytes, const SidecarCache::Listed& listed,
                                             qsizetype* records, QString* why)
{
    SavedReader in(bytes);
    if (in.take(savedMark.size()) != savedMark) {
        *why = QStringLiteral("it is of another form");
        return std::nullopt;
    }
    QList<SavedStart> starts;
    QSet<QString> taken;
    for (*records = 0; in.ok() && !in.atEnd(); ++*records) {
        const qsizetype start = in.at();
        const QString path = pathOf(nextSaved(in));
        if (!in.ok() || taken.contains(path))
            continue;
        if (std::optional<QString> item = listed(path)) {
            taken.insert(path);
            starts.append({start, std::move(*item)});
        }
    }
    if (!in.ok()) {
        *why = QStringLiteral("it is cut short");
        return std::nullopt;
    }
    return starts;
}

} // namespace

QByteArray SidecarCache::saved() const
{
    QByteArray bytes = savedMark.toByteArray();
    for (auto kept = m_kept.cbegin(); kept != m_kept.cend(); ++kept) {
        const QString& path = kept.key();
        if (!kept->settled || path.size() > largestSavedPath)
            continue;
        const QByteArray sidecar = kept->entry.sidecar().encode();
        if (sidecar.size() > largestSavedSidecar)
            continue;
        const FileStamp& stamp = kept->stamp;
        appendNumber<quint32>(bytes, quint32(path.size()));
        appendNumber<quint32>(bytes, quint32(sidecar.size()));
        for (const qint64 field : {stamp.size, stamp.modifiedNs, stamp.changedNs})
            appendNumber<qint64>(bytes, field);
        for (const quint64 field : {stamp.inode, stamp.device})
            appendNumber<quint64>(bytes, field);
        appendNumber<quint8>(bytes, stamp.isFolder);
        appendNumber<quint8>(bytes, kept->entry.readable);
        appendNumber<quint8>(bytes, kept->entry.forkFromResources());
        bytes.append(reinterpret_cast<const char*>(path.utf16()), path.size() * 2).append(sidecar);
    }
    m_changed = false;
    return bytes;
}

qint64 SidecarCache::largestSaved(qsizetype items)
{
    return savedMark.size() + items * (savedFieldsSize + 2 * largestSavedPath + largestSavedSidecar);
}

// A restored sidecar is kept as one read by this run and not looked up since: the
// next dropUnused() forgets it unless a read() asked for it. The sidecars are decoded
// straight from the bytes, on worker threads when there are many; what is decoded is
// copied out of them (AppleDouble's entries).
//
// A record is taken only where saved() would write its very bytes back. saved() writes
// the sidecar as AppleDouble encodes it, its fork made from its map where the record
// says the fork is that map's encoding: so the bytes must be laid out as AppleDouble
// encodes (they then decode to entries that encode to them again), and such a fork
// must be its map's encoding. Only the fork's encoding is made again.
QString SidecarCache::restore(QByteArrayView bytes, const Listed& listed)
{
    m_kept.clear();
    QString why;
    qsizetype records = 0;
    const std::optional<QList<SavedStart>> starts = savedStarts(bytes, listed, &records, &why);
    if (!starts) {
        m_changed = true;
        return why;
    }
    // A stamp dated in the future was kept by a clock that ran ahead: it is not trusted.
    const qint64 now = FileStamp::clockNs();
    struct Restored {
        std::optional<Kept> kept;
        bool futureDated = false;
    };
    QList<Restored> restored = parallelMapped(*starts, [bytes, now](const SavedStart& at) -> Restored {
        SavedReader in(bytes, at.start);
        const Saved one = nextSaved(in);
        if (one.stamp.isInFuture(now))
            return {std::nullopt, true};
        if (!AppleDouble::isCanonical(one.sidecar))
            return {};
        const AppleDouble sidecar = AppleDouble::decode(
            QByteArray::fromRawData(one.sidecar.data(), one.sidecar.size()));
        Entry entry(one.readable, sidecar, one.stamp.size, one.forkFromResources);
        const ResourceMap& resources = entry.resources();
        if (one.forkFromResources && resources.encode() != sidecar.resourceFork())
            return {};
        return {Kept{one.stamp, true, std::move(entry), false, false}};
    });
    m_kept.reserve(restored.size());
    QStringList dropped, futureDated;
    for (qsizetype i = 0; i < restored.size(); ++i) {
        if (restored[i].kept)
            m_kept.insert(starts->at(i).path, std::move(*restored[i].kept));
        else
            (restored[i].futureDated ? futureDated : dropped).append(starts->at(i).path);
    }
    // Written anew without the records passed over, too.
    m_changed = !dropped.isEmpty() || !futureDated.isEmpty() || restored.size() != records;
    QStringList untaken;
    if (!dropped.isEmpty())
        untaken << QStringLiteral("%1 of its %2 sidecars do not decode and are read afresh (the first: %3's)")
                       .arg(dropped.size())
                       .arg(restored.size())
                       .arg(FileName::shown(dropped.first()));
    if (!futureDated.isEmpty())
        untaken << QStringLiteral("%1 of its %2 sidecars are dated in the future and are read afresh (the first: %3's)")
                       .arg(futureDated.size())
                       .arg(restored.size())
                       .arg(FileName::shown(futureDated.first()));
    return untaken.join(QStringLiteral("; "));
}
