#include "library/ThumbnailLoader.h"

#include "framework/RegularFile.h"
#include "library/ThumbnailFile.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QImageReader>
#include <QtConcurrent>

namespace {
constexpr int LargestSide = 16384;

ThumbnailLoader::Decoded decodeOne(const ThumbnailLoader::Job& job)
{
    const QString& path = job.thumbnail.path;
    return {job.thumbnail.code, job.known ? *job.known : ThumbnailLoader::decode(path), path, job.stamp};
}
} // namespace

ThumbnailLoader::ThumbnailLoader(QObject* parent)
    : QObject(parent)
{
}

ThumbnailLoader::~ThumbnailLoader()
{
    m_future.cancel();
    m_future.waitForFinished();
}

QImage ThumbnailLoader::decode(const QString& path)
{
    std::optional<QByteArray> bytes = RegularFile::read(path, ThumbnailFile::largestFile, RegularFile::Links::Follow);
    if (!bytes)
        return {};
    QBuffer file(&*bytes);
    QImageReader reader(&file, "jpeg");
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > LargestSide || size.height() > LargestSide)
        return {};
    if (size.height() > pictureHeight)
        reader.setScaledSize(size.scaled(LargestSide, pictureHeight, Qt::KeepAspectRatio));
    return reader.read();
}

void ThumbnailLoader::load(const QList<LibraryRows::Thumbnail>& thumbnails)
{
    m_future.cancel();
    if (m_watcher) {
        m_watcher->disconnect(this);
        m_watcher->deleteLater();
        m_watcher = nullptr;
    }
    m_settled.clear();
    QList<Job> jobs;
    QHash<QString, Known> kept;
    for (const LibraryRows::Thumbnail& thumbnail : thumbnails) {
        Job job{thumbnail, FileStamp::of(thumbnail.path), std::nullopt};
        const auto known = m_known.constFind(thumbnail.path);
        if (known != m_known.cend() && job.stamp.exists() && known->stamp == job.stamp) {
            job.known = known->picture;
            kept.insert(thumbnail.path, *known);
        }
        jobs.append(job);
    }
    m_known = std::move(kept);
    auto* watcher = new QFutureWatcher<Decoded>(this);
    connect(watcher, &QFutureWatcherBase::resultsReadyAt, this, [this, watcher](int begin, int end) {
        for (int index = begin; index < end; ++index)
            deliver(watcher, index);
    });
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        if (watcher != m_watcher)
            return;
        m_loading = false;
        emit finished();
    });
    m_watcher = watcher;
    m_loading = true;
    m_future = QtConcurrent::mapped(jobs, decodeOne);
    watcher->setFuture(m_future);
}

void ThumbnailLoader::deliver(QFutureWatcher<Decoded>* watcher, int index)
{
    if (watcher != m_watcher)
        return;
    const Decoded result = watcher->resultAt(index);
    m_known.insert(result.path, {result.stamp, result.picture});
    if (!m_settled.contains(result.code))
        emit delivered(result.code, result.picture);
}
