#pragma once

#include "framework/FolderItem.h"
#include "libinfo/PlistValue.h"

#include <QObject>
#include <functional>

// Reads a library's album data file off the main thread and hands the dictionary
// (no object for a file that gives none, with the reason when it was refused) to
// the main thread. Each start makes the
// loads before it stale: their results are dropped. A file unchanged since its last
// read (same path, size, times and inode) is not read again.
class AlbumDataLoad : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const PlistDictionary& root, const QString& refusal)>;

    static AlbumDataLoad& instance();

    // Calls done on the main thread, at once for a file read before; false when
    // the result is still to come.
    bool start(const FolderItem& file, Done done);
    // Drops the result of the load under way.
    void cancel();
    bool isLoading() const { return m_loading; }

private:
    quint64 m_generation = 0;
    bool m_loading = false;
    QString m_cachedKey;
    PlistDictionary m_cached;
};
