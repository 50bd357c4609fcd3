#include "framework/SidecarCache.h"

#include "framework/Sidecar.h"

#include "framework/ParallelMap.h"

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
    return kept.entry;
}

void SidecarCache::prefetch(const QStringList& itemPaths)
{
    struct Fetched {
        FileStamp stamp;
        std::optional<Entry> entry; // none: left to read()
    };
    QStringList unread;
    for (const QString& path : itemPaths)
        if (!m_kept.contains(path))
            unread << path;
    const qint64 began = FileStamp::clockNs();
    const QList<Fetched> fetched = parallelMapped(unread, [](const QString& path) {
        Fetched result;
        const std::optional<AppleDouble> sidecar = Sidecar::loadQuietly(path, nullptr, &result.stamp);
        if (sidecar)
            result.entry = entryOf(sidecar, result.stamp);
        return result;
    });
    m_kept.reserve(m_kept.size() + unread.size());
    for (qsizetype i = 0; i < unread.size(); ++i)
        if (fetched[i].entry)
            m_kept.insert(unread[i],
                          Kept{fetched[i].stamp, fetched[i].stamp.isSettled(began), *fetched[i].entry, true, true});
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
        }
    }
}
