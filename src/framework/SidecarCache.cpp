#include "framework/SidecarCache.h"

#include "framework/Sidecar.h"

const SidecarCache::Entry& SidecarCache::read(const QString& itemPath)
{
    Kept& kept = m_kept[itemPath];
    kept.used = true;
    // A sidecar read before is stat'ed; one never read is opened straight away and
    // stamped by its open descriptor.
    if (kept.stamp.exists() && kept.stamp == FileStamp::of(Sidecar::pathFor(itemPath), FileStamp::Links::Own))
        return kept.entry;
    FileStamp stamp;
    const std::optional<AppleDouble> sidecar = Sidecar::load(itemPath, nullptr, &stamp);
    if (!sidecar)   // something that is no regular file stands there: stamped as it stands
        stamp = FileStamp::of(Sidecar::pathFor(itemPath), FileStamp::Links::Own);
    kept.stamp = stamp;
    kept.entry.readable = sidecar.has_value();
    kept.entry.sidecar = sidecar.value_or(AppleDouble());
    kept.entry.resources = ResourceMap::decode(kept.entry.sidecar.resourceFork());
    kept.entry.size = stamp.size;
    return kept.entry;
}

void SidecarCache::dropUnused()
{
    for (auto kept = m_kept.begin(); kept != m_kept.end();) {
        if (kept->used) {
            kept->used = false;
            ++kept;
        } else {
            kept = m_kept.erase(kept);
        }
    }
}
