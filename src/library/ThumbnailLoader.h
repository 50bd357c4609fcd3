#pragma once

#include "framework/FileStamp.h"
#include "library/LibraryRows.h"

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QHash>
#include <QSet>
#include <optional>

template <typename T> class QFutureWatcher;

// Decodes the thumbnail files a refresh met, away from the main thread, and hands
// each picture to the main thread as it is ready. A new load drops whatever the
// previous one had not delivered yet; so does settle() for one code. The pictures
// of the latest load are kept for the next one: a file whose size, modification
// time and inode are still those it had when it was decoded is not decoded again.
class ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    // Pictures are decoded no taller than the tallest row the list shows.
    static constexpr int pictureHeight = 72;

    explicit ThumbnailLoader(QObject* parent = nullptr);
    ~ThumbnailLoader() override;

    void load(const QList<LibraryRows::Thumbnail>& thumbnails);
    // The code's picture was decided otherwise since the load: its result is dropped.
    void settle(int code) { m_settled.insert(code); }
    // Until the last result of the latest load has been handed over.
    bool isLoading() const { return m_loading; }

    // The file read as a JPEG picture, scaled down to pictureHeight; a null image
    // when it is no JPEG picture or too large to be a thumbnail.
    static QImage decode(const QString& path);

signals:
    // A null picture: the file does not read as a picture.
    void delivered(int code, const QImage& picture);
    void finished();

public:
    struct Job {
        LibraryRows::Thumbnail thumbnail;
        FileStamp stamp;                 // the file's when the load began
        std::optional<QImage> known;     // its picture from an earlier load
    };
    struct Decoded {
        int code = 0;
        QImage picture;
        QString path;
        FileStamp stamp;
    };

private:
    struct Known {
        FileStamp stamp;
        QImage picture;
    };
    void deliver(QFutureWatcher<Decoded>* watcher, int index);
    QHash<QString, Known> m_known;   // by path
    QFutureWatcher<Decoded>* m_watcher = nullptr;
    QFuture<Decoded> m_future;
    QSet<int> m_settled;
    bool m_loading = false;
};
