#include "library/ThumbnailLoader.h"

#include "formats/JpegHeader.h"
#include "library/ThumbnailBytes.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QImageReader>
#include <QSet>

#include <algorithm>

namespace {
constexpr int largestSide = 16384;

// The size a picture of that size is decoded at for the list; an invalid size when
// it is none a thumbnail can have.
QSize shownSize(QSize size)
{
    if (!size.isValid() || size.width() > largestSide || size.height() > largestSide)
        return {};
    return size.height() > ThumbnailLoader::pictureHeight
             ? size.scaled(largestSide, ThumbnailLoader::pictureHeight, Qt::KeepAspectRatio)
             : size;
}

// The JPEG file's picture decoded at the size it is shown at; a null image when it
// gives none a thumbnail can have.
QImage decodeThumbnail(QByteArray& bytes)
{
    QBuffer file(&bytes);
    QImageReader reader(&file, "jpeg");
    // Only the JPEG plugin: with format guessing, every image plugin would load.
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    const QSize shown = shownSize(size);
    if (!shown.isValid())
        return {};
    if (shown != size)
        reader.setScaledSize(shown);
    return reader.read();
}

// A header's size from the markers alone: the file's stamp as it was opened, and the
// few hundred bytes before its first scan.
ThumbnailLoader::Read readSize(const ThumbnailLoader::Job& job)
{
    const qint64 began = FileStamp::clockNs();
    const ThumbnailBytes::Header header = ThumbnailBytes::readHeader(job.path);
    ThumbnailLoader::Read read{job.code, header.stamp};
    read.settled = read.stamp.isSettled(began);
    read.size = shownSize(header.size.value_or(QSize()));
    return read;
}

// The file stamped, then read whole: for its digest, and with `decode` its picture
// (whose digest is asked for only while its stamp is not settled).
ThumbnailLoader::Read readFile(const ThumbnailLoader::Job& job, bool decode)
{
    const qint64 began = FileStamp::clockNs();
    ThumbnailLoader::Read read{job.code, FileStamp::of(job.path)};
    read.settled = read.stamp.isSettled(began);
    std::optional<QByteArray> bytes = ThumbnailBytes::read(job.path);
    if (!bytes)
        return read;
    if (!decode || !read.settled)
        read.digest = qHash(*bytes);
    if (decode) {
        read.picture = decodeThumbnail(*bytes);
        read.size = read.picture.size();
    } else {
        read.size = shownSize(JpegHeader::size(*bytes).value_or(QSize()));
    }
    return read;
}

// A file whose stamp is the cached picture's, settled then, is not read again; one
// whose stamp was not settled is, and keeps its cached picture when its bytes did.
// Any other file gives its header alone.
ThumbnailLoader::Read readHeader(const ThumbnailLoader::Job& job)
{
    if (!job.known.exists())
        return readSize(job);
    if (job.knownSettled && FileStamp::of(job.path) == job.known)
        return {job.code, job.known, true, job.knownDigest, job.knownSize, {}, true};
    ThumbnailLoader::Read header = readFile(job, false);
    header.cached = header.stamp == job.known && header.digest == job.knownDigest;
    return header;
}

ThumbnailLoader::Read decodeFile(const ThumbnailLoader::Job& job)
{
    return readFile(job, true);
}
} // namespace

ThumbnailLoader::ThumbnailLoader(QObject* parent) : QObject(parent) {}

QImage ThumbnailLoader::decode(const QString& path)
{
    std::optional<QByteArray> bytes = ThumbnailBytes::read(path);
    return bytes ? decodeThumbnail(*bytes) : QImage();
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
    m_unmeasured.clear();
    m_unmeasured.reserve(thumbnails.size());
    for (const LibraryRows::Thumbnail& thumbnail : thumbnails) {
        m_files.insert(thumbnail.code, File{thumbnail.path});
        m_codes.insert(thumbnail.path, thumbnail.code);
        const auto known = m_cache.constFind(thumbnail.path);
        if (known != m_cache.cend())
            kept.insert(thumbnail.path, *known);
        m_unmeasured.append(thumbnail.code);
    }
    m_cache = std::move(kept);
}

// The header reads are made only now: a list that never shows thumbnails holds no
// job for each of its files.
void ThumbnailLoader::measure()
{
    if (m_unmeasured.isEmpty())
        return;
    QList<Job> jobs;
    jobs.reserve(m_unmeasured.size());
    for (int code : std::exchange(m_unmeasured, {})) {
        Job job{code, m_files.value(code).path};
        const auto known = m_cache.constFind(job.path);
        if (known != m_cache.cend()) {
            job.known = known->stamp;
            job.knownSettled = known->settled;
            job.knownDigest = known->digest;
            job.knownSize = known->picture.size();
        }
        jobs.append(job);
    }
    watch(m_workers.mapped(std::move(jobs), readHeader), &ThumbnailLoader::takeHeader);
}

void ThumbnailLoader::show(int code)
{
    const auto file = m_files.find(code);
    if (file == m_files.end() || m_withdrawn.contains(code))
        return;
    if (!file->headerRead) {
        file->wanted = true;
        return measure();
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
    // Results made out of order may be reported again in a later range: each is taken once.
    connect(watcher, &QFutureWatcherBase::resultsReadyAt, this,
            [this, watcher, generation, take, taken = QSet<int>()](int begin, int end) mutable {
                for (int index = begin; index < end && generation == m_generation; ++index)
                    if (!taken.contains(index)) {
                        taken.insert(index);
                        (this->*take)(watcher->resultAt(index));
                    }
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
    watch(m_workers.mapped(std::move(jobs), decodeFile), &ThumbnailLoader::takePicture);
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
