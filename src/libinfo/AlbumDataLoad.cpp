/*
 * Loads album data files on the global thread pool and delivers each result back on the object's
 * thread through a queued call. A generation counter, moved on by every start and cancel, marks
 * which load is current, so a late answer from an older load is dropped. The last non-nil result
 * is cached under a key made of the file's path and stamp.
 */
#include "libinfo/AlbumDataLoad.h"

#include "framework/FileName.h"
#include "framework/FileStamp.h"
#include "framework/RuntimeException.h"
#include "libinfo/MainModuleAlbumData.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace {
QString identity(const FolderItem& file)
{
    const QString path = file.absolutePath();
    const FileStamp stamp = FileStamp::of(path);
    // Joined by newlines, so a change in any of path, size, modification or change time, or inode
    // gives a new key.
    return QStringLiteral("%1\n%2\n%3\n%4\n%5")
        .arg(path)
        .arg(stamp.size)
        .arg(stamp.modifiedNs)
        .arg(stamp.changedNs)
        .arg(stamp.inode);
}

// Gives back a dictionary's memory in a worker when this was its last holder: handing
// back the pages of a large file takes the system a while.
void releaseElsewhere(PlistDictionary dictionary)
{
    QThreadPool::globalInstance()->start([dictionary = std::move(dictionary)]() mutable { dictionary = {}; });
}

} // namespace

AlbumDataLoad& AlbumDataLoad::instance()
{
    static AlbumDataLoad load;
    return load;
}

bool AlbumDataLoad::start(const FolderItem& file, Done done)
{
    // Each start takes a new generation: start A gets 1 and start B gets 2, so A's queued answer,
    // which carries 1, is then ignored.
    const quint64 generation = ++m_generation;
    const QString key = identity(file);
    if (key == m_cachedKey && !m_cached.isNil()) {
        m_loading = false;
        done(m_cached, {});
        return true;
    }
    m_loading = true;
    QPointer<AlbumDataLoad> self(this);
    QThreadPool::globalInstance()->start([self, file, key, generation, done] {
        PlistDictionary root;
        QString refusal;
        try {
            root = MainModule::loadAlbumDataFile(file, &refusal);
        } catch (RuntimeException& e) {
            qWarning("%s: %s", qUtf8Printable(FileName::shown(file.absolutePath())), qUtf8Printable(e.message()));
        }
        QMetaObject::invokeMethod(
            self.data(),
            [self, root, refusal, key, generation, done] {
                // Dropped when the object is gone or a later start or cancel has moved the
                // generation on.
                if (!self || generation != self->m_generation)
                    return;
                self->m_loading = false;
                self->m_cachedKey = root.isNil() ? QString() : key;
                // The new root becomes the cache, and the replaced one is freed on a worker.
                releaseElsewhere(std::exchange(self->m_cached, root));
                done(root, refusal);
            },
            Qt::QueuedConnection);
    });
    return false;
}

void AlbumDataLoad::cancel()
{
    ++m_generation;
    m_loading = false;
}
