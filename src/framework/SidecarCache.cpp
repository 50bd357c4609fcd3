#include "framework/SidecarCache.h"

#include "framework/Sidecar.h"

#include "framework/ParallelMap.h"

#include <QDataStream>
#include <optional>

namespace {

SidecarCache::Entry entryOf(const std::optional<AppleDouble>& sidecar, const FileStamp& stamp)
{
    SidecarCache::Entry entry;
    entry.readable = sidecar.has_value();
    entry.sidecar = sidecar.value_or(AppleDouble());
    entry.size = stamp.size;
    return entry;
}

} // namespace

const ResourceMap& SidecarCache::Entry::resources() const
{
    if (!m_resources)
        m_resources = ResourceMap::decode(sidecar.resourceFork());
    return *m_resources;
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
    FileStamp stamp;
    const std::optional<AppleDouble> sidecar = Sidecar::load(itemPath, nullptr, &stamp);
    if (!sidecar) // something that is no regular file stands there: stamped as it stands
        stamp = FileStamp::of(Sidecar::pathFor(itemPath), FileStamp::Links::Own);
    kept.stamp = stamp;
    kept.settled = stamp.isSettled(began);
    kept.entry = entryOf(sidecar, stamp);
    m_changed = true;
    return kept.entry;
}

// A sidecar kept with a settled stamp is stat'ed and taken as fresh while its stamp
// holds; any other is read.
void SidecarCache::prefetch(const QStringList& itemPaths)
{
    struct Wanted {
        QString path;
        const Kept* kept = nullptr; // no entry of m_kept is made or dropped while mapped
    };
    struct Fetched {
        FileStamp stamp;
        bool holds = false;         // the kept sidecar is as it was read
        std::optional<Entry> entry; // read anew; none: left to read()
    };
    QList<Wanted> wanted;
    for (const QString& path : itemPaths) {
        const auto kept = m_kept.constFind(path);
        if (kept == m_kept.cend())
            wanted.append({path});
        else if (kept->settled && !kept->fresh)
            wanted.append({path, &*kept});
    }
    const qint64 began = FileStamp::clockNs();
    const QList<Fetched> fetched = parallelMapped(wanted, [](const Wanted& item) {
        Fetched result;
        if (item.kept && item.kept->stamp == FileStamp::of(Sidecar::pathFor(item.path), FileStamp::Links::Own)) {
            item.kept->entry.resources();
            result.holds = true;
            return result;
        }
        const std::optional<AppleDouble> sidecar = Sidecar::loadQuietly(item.path, nullptr, &result.stamp);
        if (sidecar) {
            result.entry = entryOf(sidecar, result.stamp);
            result.entry->resources();
        }
        return result;
    });
    m_kept.reserve(m_kept.size() + wanted.size());
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (fetched[i].holds)
            m_kept[wanted[i].path].fresh = true;
        else if (fetched[i].entry)
            keep(wanted[i].path,
                 Kept{fetched[i].stamp, fetched[i].stamp.isSettled(began), *fetched[i].entry, true, true});
    }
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

constexpr quint32 savedForm = 1;

QDataStream& operator<<(QDataStream& out, const FileStamp& stamp)
{
    return out << stamp.size << stamp.modifiedNs << stamp.changedNs << stamp.inode << stamp.device << stamp.isFolder;
}

QDataStream& operator>>(QDataStream& in, FileStamp& stamp)
{
    return in >> stamp.size >> stamp.modifiedNs >> stamp.changedNs >> stamp.inode >> stamp.device >> stamp.isFolder;
}

} // namespace

QByteArray SidecarCache::saved() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << savedForm;
    for (auto kept = m_kept.cbegin(); kept != m_kept.cend(); ++kept)
        if (kept->settled)
            out << kept.key() << kept->stamp << kept->entry.readable << kept->entry.sidecar.encode();
    m_changed = false;
    return bytes;
}

// A restored sidecar is kept as one read by this run and not looked up since: the
// next dropUnused() forgets it unless a read() asked for it.
void SidecarCache::restore(const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 form = 0;
    in >> form;
    if (form != savedForm)
        return;
    QHash<QString, Kept> restored;
    while (!in.atEnd() && in.status() == QDataStream::Ok) {
        QString path;
        Kept kept;
        QByteArray sidecar;
        in >> path >> kept.stamp >> kept.entry.readable >> sidecar;
        kept.settled = true;
        kept.used = false;
        kept.entry.sidecar = AppleDouble::decode(sidecar);
        kept.entry.size = kept.stamp.size;
        restored.insert(path, kept);
    }
    if (in.status() != QDataStream::Ok)
        return;
    m_kept = std::move(restored);
    m_changed = false;
}
