#include "framework/SidecarCache.h"

#include "framework/Sidecar.h"

const SidecarCache::Entry& SidecarCache::read(const QString& itemPath)
{
    const FileStamp stamp = FileStamp::of(Sidecar::pathFor(itemPath), FileStamp::Links::Own);
    Kept& kept = m_kept[itemPath];
    kept.used = true;
    if (kept.stamp == stamp && stamp.exists())
        return kept.entry;
    kept.stamp = stamp;
    const std::optional<AppleDouble> sidecar = Sidecar::load(itemPath);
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
