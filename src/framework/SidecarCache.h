#pragma once

#include "formats/AppleDouble.h"
#include "formats/ResourceMap.h"
#include "framework/FileStamp.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Sidecars as last read, for lists that go through every entry's sidecar at each
// refresh. A lookup stats a sidecar read before once, and reads it again unless its
// stamp is that of the last read and was settled then: an answer always equals a
// fresh Sidecar::load. A sidecar that is a link is stamped as the link.
class SidecarCache {
public:
    struct Entry {
        bool readable = true; // false: something stands there that cannot be read
        qint64 size = -1;     // the sidecar file's size; -1 when there is none

        Entry() = default;
        // `forkFromResources`: the sidecar's fork is known to be its map's own encoding.
        Entry(bool readable, const AppleDouble& sidecar, qint64 size, bool forkFromResources = false);
        // The sidecar: empty when there is none, it cannot be read or is damaged.
        AppleDouble sidecar() const;
        QByteArray finderInfo() const { return m_sidecar.finderInfo(); }
        quint16 finderFlags() const { return m_sidecar.finderFlags(); }
        bool hasResourceFork() const { return m_forkFromResources || !m_sidecar.resourceFork().isEmpty(); }
        // Its resource fork, a damaged one read as empty: decoded by prefetch(), or else
        // when first asked for.
        const ResourceMap& resources() const;
        // Whether the fork is its decoded map's own encoding, byte for byte.
        bool forkFromResources() const;

    private:
        // A fork known to be its map's own encoding is held, once decoded, as the map
        // alone, and made from it again when the whole sidecar is asked for: a list
        // keeps the sidecars of all its entries, whose forks it would otherwise hold
        // twice.
        mutable AppleDouble m_sidecar;
        mutable std::optional<ResourceMap> m_resources;
        mutable bool m_forkFromResources = false;
        bool m_forkIsEncoding = false; // to be held as the map once decoded
    };

    const Entry& read(const QString& itemPath);
    // Reads the sidecars of the items never read before, with their resource forks, on
    // worker threads when there are many, so that their next read() finds them read:
    // for a first look at many items. One that cannot be read is left to read(), which
    // reports it.
    void prefetch(const QStringList& itemPaths);
    // Forgets the sidecars not looked up since the last call, which keeps the cache
    // to the items a list still holds.
    void dropUnused();

    // The sidecars kept, as bytes a later run restores: those whose stamps were
    // settled when read, up to largestSavedSidecar bytes each. A restored one is
    // trusted as any kept one is, while its sidecar's stamp is still the one kept, so
    // that a first look at a folder stats the sidecars it knows instead of reading
    // them.
    QByteArray saved() const;
    // Restores the sidecars of the items `listed` names from saved bytes, which may be
    // borrowed: nothing restored refers to them afterwards. `listed` answers a saved
    // path with the item's path as the caller holds it, under which the sidecar is
    // kept (sharing the caller's text), or with nothing for an item not listed. Only a
    // record that decodes to a sidecar which saved() writes back as those very bytes
    // is taken, and only one whose stamp is not dated in the future (kept by a clock
    // that ran ahead); any other is dropped, and its sidecar is read afresh. The
    // records of other items (what a list that shrank leaves) are passed over; so is an
    // item's record after its first. Bytes of another form or cut short restore
    // nothing. What was kept before is forgotten. Answers what was not restored and
    // why; "" when everything was.
    using Listed = std::function<std::optional<QString>(const QString& path)>;
    QString restore(QByteArrayView bytes, const Listed& listed);
    static constexpr qint64 largestSavedSidecar = 1024 * 1024;
    // The most bytes saved() writes for a list of that many items.
    static qint64 largestSaved(qsizetype items);
    // Whether the sidecars kept changed since the last saved() or restore().
    bool changedSinceSaved() const { return m_changed; }

private:
    struct Kept {
        FileStamp stamp;
        bool settled = false; // the stamp was settled when it was taken
        Entry entry;
        bool used = true;
        bool fresh = false; // read by prefetch() and not looked up since
    };
    void keep(const QString& itemPath, const Kept& kept);
    void tellFutureDated(const QStringList& itemPaths);

    QHash<QString, Kept> m_kept;
    QSet<QString> m_toldFuture;
    mutable bool m_changed = false;
};
