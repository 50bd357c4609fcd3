#include "library/ThumbnailLoader.h"

#include "library/ThumbnailBytes.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QImageReader>
#include <QtConcurrent>

#include <algorithm>

namespace {
constexpr int largestSide = 16384;

// The size a JPEG file's picture is decoded at for the list, from its header; an
// invalid size when it gives none a thumbnail can have. With `picture`, decodes it.
QSize readThumbnail(QByteArray& bytes, QImage* picture)
{
    QBuffer file(&bytes);
    QImageReader reader(&file, "jpeg");
    // Only the JPEG plugin: with format guessing, every image plugin would load.
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > largestSide || size.height() > largestSide)
        return {};
    const QSize shown = size.height() > ThumbnailLoader::pictureHeight
                          ? size.scaled(largestSide, ThumbnailLoader::pictureHeight, Qt::KeepAspectRatio)
                          : size;
    if (picture) {
        if (shown != size)
            reader.setScaledSize(shown);
        *picture = reader.read();
    }
    return shown;
}

// What a read of a file takes from it besides its stamp and picture size.
enum class Take { SizeOnly, Digest, DigestAndPicture };

// The file stamped, then read.
ThumbnailLoader::Read readFile(const ThumbnailLoader::Job& job, Take take)
{
    const qint64 began = FileStamp::clockNs();
    ThumbnailLoader::Read read{job.code, FileStamp::of(job.path)};
    read.settled = read.stamp.isSettled(began);
    std::optional<QByteArray> bytes = ThumbnailBytes::read(job.path);
    if (bytes) {
        // A decoded picture's digest is asked for only while its stamp is not settled.
        if (take == Take::Digest || (take == Take::DigestAndPicture && !read.settled))
            read.digest = qHash(*bytes);
        read.size = readThumbnail(*bytes, take == Take::DigestAndPicture ? &read.picture : nullptr);
    }
    return read;
}

// A file whose stamp is the cached picture's, settled then, is not read again; one
// whose stamp was not settled is, and keeps its cached picture when its bytes did.
ThumbnailLoader::Read readHeader(const ThumbnailLoader::Job& job)
{
    const bool known = job.known.exists();
    if (known && job.knownSettled && FileStamp::of(job.path) == job.known)
        return {job.code, job.known, true, job.knownDigest, job.knownSize, {}, true};
    ThumbnailLoader::Read header = readFile(job, known ? Take::Digest : Take::SizeOnly);
    header.cached = known && header.stamp == job.known && header.digest == job.knownDigest;
    return header;
}

ThumbnailLoader::Read decodeFile(const ThumbnailLoader::Job& job)
{
    return readFile(job, Take::DigestAndPicture);
}
} // namespace

ThumbnailLoader::ThumbnailLoader(QObject* parent) : QObject(parent) {}

ThumbnailLoader::~ThumbnailLoader()
{
    for (QFutureWatcher<Read>* watcher : std::as_const(m_running))
        watcher->future().cancel();
    for (QFutureWatcher<Read>* watcher : std::as_const(m_running))
        watcher->future().waitForFinished();
}

QImage ThumbnailLoader::decode(const QString& path)
{
    QImage picture;
    if (std::optional<QByteArray> bytes = ThumbnailBytes::read(path))
        readThumbnail(*bytes, &picture);
    return picture;
}

bool ThumbnailLoader::isLoading() const
{
    return !m_running.isEmpty() || !m_toDecode.isEmpty();
}

bool ThumbnailLoader::readsHold(qint64 statBeganNs) const
{
    return std::all_of(m_files.cbegin(), m_files.cend(), [statBeganNs](const File& file) {
        return !file.headerRead || (file.stamp.isSettled(statBeganNs) && FileStamp::of(file.path) == file.stamp);
    });
}

void ThumbnailLoader::load(const QList<LibraryRows::Thumbnail>& thumbnails)
{
    ++m_generation;
    for (QFutureWatcher<Read>* watcher : std::as_const(m_running))
        watcher->future().cancel();
    m_toDecode.clear();
    m_withdrawn.clear();
    m_files.clear();
    m_codes.clear();
    QHash<QString, Cached> kept;
    QList<Job> jobs;
    for (const LibraryRows::Thumbnail& thumbnail : thumbnails) {
        m_files.insert(thumbnail.code, File{thumbnail.path});
        m_codes.insert(thumbnail.path, thumbnail.code);
        Job job{thumbnail.code, thumbnail.path};
        const auto known = m_cache.constFind(thumbnail.path);
        if (known != m_cache.cend()) {
            job.known = known->stamp;
            job.knownSettled = known->settled;
            job.knownDigest = known->digest;
            job.knownSize = known->picture.size();
            kept.insert(thumbnail.path, *known);
        }
        jobs.append(job);
    }
    m_cache = std::move(kept);
    watch(QtConcurrent::mapped(&m_workers, jobs, readHeader), &ThumbnailLoader::takeHeader);
}

void ThumbnailLoader::show(int code)
{
    const auto file = m_files.find(code);
    if (file == m_files.end() || m_withdrawn.contains(code))
        return;
    if (!file->headerRead) {
        file->wanted = true;
        return;
    }
    if (!file->size.isValid() || file->decoding)
        return;
    const auto cached = m_cache.find(file->path);
    if (cached != m_cache.end() && cached->settled && cached->stamp == file->stamp) {
        cached->used = ++m_uses;
        return;
    }
    file->decoding = true;
    m_toDecode.append(code);
    // The rows of one paint go to the workers together.
    if (m_toDecode.size() == 1)
        QMetaObject::invokeMethod(this, &ThumbnailLoader::decodeWanted, Qt::QueuedConnection);
}

void ThumbnailLoader::watch(const QFuture<Read>& future, void (ThumbnailLoader::*take)(const Read&))
{
    auto* watcher = new QFutureWatcher<Read>(this);
    const int generation = m_generation;
    connect(watcher, &QFutureWatcherBase::resultsReadyAt, this, [this, watcher, generation, take](int begin, int end) {
        for (int index = begin; index < end && generation == m_generation; ++index)
            (this->*take)(watcher->resultAt(index));
    });
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        m_running.removeOne(watcher);
        watcher->deleteLater();
    });
    m_running.append(watcher);
    watcher->setFuture(future);
}

void ThumbnailLoader::takeHeader(const Read& header)
{
    File& file = m_files[header.code];
    file.headerRead = true;
    file.stamp = header.stamp;
    file.size = header.size;
    if (!file.size.isValid())
        return emitUnlessWithdrawn(header.code, {});
    emit sized(header.code, file.size);
    const auto cached = m_cache.constFind(file.path);
    if (header.cached && cached != m_cache.cend())
        return emitUnlessWithdrawn(header.code, cached->picture);
    if (file.wanted)
        show(header.code);
}

void ThumbnailLoader::decodeWanted()
{
    if (m_toDecode.isEmpty())
        return;
    QList<Job> jobs;
    for (int code : std::as_const(m_toDecode))
        jobs.append(Job{code, m_files.value(code).path});
    m_toDecode.clear();
    watch(QtConcurrent::mapped(&m_workers, jobs, decodeFile), &ThumbnailLoader::takePicture);
}

void ThumbnailLoader::takePicture(const Read& decoded)
{
    File& file = m_files[decoded.code];
    file.decoding = false;
    if (decoded.picture.isNull()) {
        // The header read, the picture did not.
        file.size = {};
        return emitUnlessWithdrawn(decoded.code, {});
    }
    cache(file.path, {decoded.stamp, decoded.settled, decoded.digest, decoded.picture, ++m_uses});
    emitUnlessWithdrawn(decoded.code, decoded.picture);
}

void ThumbnailLoader::cache(const QString& path, const Cached& picture)
{
    m_cache.insert(path, picture);
    while (m_cache.size() > keptPictures) {
        auto oldest = m_cache.begin();
        for (auto it = m_cache.begin(); it != m_cache.end(); ++it)
            if (it->used < oldest->used)
                oldest = it;
        const int code = m_codes.value(oldest.key(), -1);
        m_cache.erase(oldest);
        if (code >= 0 && !m_withdrawn.contains(code))
            emit dropped(code);
    }
}

void ThumbnailLoader::emitUnlessWithdrawn(int code, const QImage& picture)
{
    if (!m_withdrawn.contains(code))
        emit delivered(code, picture);
}
