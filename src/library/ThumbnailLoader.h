#pragma once

#include "framework/BackgroundThreads.h"
#include "framework/FileStamp.h"
#include "library/LibraryRows.h"

#include <QFuture>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QThread>

template <typename T>
class QFutureWatcher;

// The thumbnail files a refresh met, read away from the main thread in two steps,
// and only once the list shows thumbnails. A load notes the files; measure(), or
// the first show() after the load, reads the header of every one: the size its
// picture will have, or that it has none. Only the pictures of the rows the list
// shows are decoded, when a row is shown; the decoded pictures are kept in a cache of at most keptPictures,
// the least recently shown leaving first. A cached picture is used again while the
// file's stamp is the one it had when decoded and was settled then, or, when it was
// not, while the file's bytes are those decoded. A new load drops whatever the
// previous one had not delivered yet; so does withdraw() for one code.
class ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    // Pictures are decoded no taller than the tallest row the list shows.
    static constexpr int pictureHeight = 72;
    // Several screens of the shortest thumbnail rows.
    static constexpr int keptPictures = 256;

    explicit ThumbnailLoader(QObject* parent = nullptr);

    void load(const QList<LibraryRows::Thumbnail>& thumbnails);
    // The list shows thumbnails: the headers of the latest load are read, once.
    void measure();
    // The list shows the row of this picture code: its picture is wanted.
    void show(int code);
    // The code's picture was decided otherwise since the load: its results are dropped.
    void withdraw(int code) { m_withdrawn.insert(code); }
    // Until every header of the latest load is read and every wanted picture decoded.
    bool isLoading() const;
    // Whether every file whose header the latest load read is still as it was read, by
    // a stamp already settled at `statBeganNs`: a new load would deliver the same.
    bool readsHold(qint64 statBeganNs) const;

    // The file read as a JPEG picture, scaled down to pictureHeight; a null image
    // when it is no JPEG picture or too large to be a thumbnail.
    static QImage decode(const QString& path);

signals:
    // The header read: the size the code's picture will have.
    void sized(int code, QSize size);
    // A null picture: the file does not read as a picture.
    void delivered(int code, const QImage& picture);
    // The code's picture left the cache.
    void dropped(int code);

public:
    struct Job {
        int code = 0;
        QString path;
        FileStamp known; // the file's when its cached picture was decoded, if there is one
        bool knownSettled = false;
        size_t knownDigest = 0;
        QSize knownSize; // that picture's
    };
    struct Read {
        int code = 0;
        FileStamp stamp;
        bool settled = false; // the stamp was settled when taken
        size_t digest = 0;    // of the bytes read; 0 when they were not
        QSize size;           // invalid: no picture
        QImage picture;       // decoded
        bool cached = false;  // the file is as when its cached picture was decoded
    };

private:
    struct File {
        QString path;
        FileStamp stamp;
        QSize size;
        bool headerRead = false;
        bool wanted = false;
        bool decoding = false;
    };
    struct Cached {
        FileStamp stamp;
        bool settled = false;
        size_t digest = 0;
        QImage picture;
        quint64 used = 0;
    };
    // Hands the future's results to `take` as they come, while no newer load began.
    void watch(const QFuture<Read>& future, void (ThumbnailLoader::*take)(const Read&));
    void takeHeader(const Read& header);
    void takePicture(const Read& decoded);
    void decodeWanted();
    void cache(const QString& path, const Cached& picture);
    void emitUnlessWithdrawn(int code, const QImage& picture);

    QHash<int, File> m_files;       // by picture code, of the latest load
    QHash<QString, int> m_codes;    // by path, of the latest load
    QHash<QString, Cached> m_cache; // by path
    quint64 m_uses = 0;
    QList<int> m_toDecode;
    QList<int> m_unmeasured; // codes of the latest load, while their headers are not read
    // The loader's own workers: painting hands large image conversions to Qt's
    // shared pool and waits for them, and a load's thousands of reads must not stand
    // in their way.
    BackgroundThreads m_workers{QThread::idealThreadCount()};
    QList<QFutureWatcher<Read>*> m_running;
    QSet<int> m_withdrawn;
    int m_generation = 0;
};
