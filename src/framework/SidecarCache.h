#pragma once

#include "formats/AppleDouble.h"
#include "formats/ResourceMap.h"
#include "framework/FileStamp.h"

#include <QHash>
#include <QString>

// Sidecars as last read, for lists that go through every entry's sidecar at each
// refresh. A lookup stats a sidecar read before once, and reads it again unless its
// path, size, modification time and inode are those of the last read: an answer
// always equals a fresh Sidecar::load. A sidecar that is a link is stamped as the link.
class SidecarCache {
public:
    struct Entry {
        bool readable = true;     // false: something stands there that cannot be read
        AppleDouble sidecar;      // empty when there is none, it cannot be read or is damaged
        ResourceMap resources;    // its resource fork, a damaged one read as empty
        qint64 size = -1;         // the sidecar file's size; -1 when there is none
    };

    const Entry& read(const QString& itemPath);
    // Forgets the sidecars not looked up since the last call, which keeps the cache
    // to the items a list still holds.
    void dropUnused();

private:
    struct Kept {
        FileStamp stamp;
        Entry entry;
        bool used = true;
    };
    QHash<QString, Kept> m_kept;
};
