#pragma once

#include "framework/FileStamp.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// A file opened for reading only when it is a regular file, as its open descriptor
// says: a FIFO is never waited on, a device never read without end, and a folder
// or (where links are refused) a symbolic link is turned away, each with the
// reason. What stands at the path cannot change between the check and the read.
class RegularFile {
public:
    enum class Links { Follow, Refuse };

    RegularFile(const QString& path, Links links);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    bool isMissing() const { return m_missing; }                        // nothing at all stands at the path
    int descriptor() const { return m_fd; }                             // -1 when not open
    qint64 size() const { return m_stamp.size < 0 ? 0 : m_stamp.size; } // as the descriptor says
    FileStamp stamp() const { return m_stamp; }                         // the open file's; none when not open
    QString lastError() const { return m_error; }
    // The open or a read failed for want of the system's room (open files, memory),
    // not for the file: what it holds is not known, and may be read at another time.
    bool failedForNow() const { return m_forNow; }

    // The whole file. At most cap + 1 bytes are read, so a file that grows while it
    // is read is still refused once it is over cap.
    std::optional<QByteArray> readAll(qint64 cap);
    // At most length bytes from offset on, as far as the size the descriptor gave
    // reaches: a file that grows while it is read is read as it was opened.
    std::optional<QByteArray> readAt(qint64 offset, qint64 length);
    // The whole file, of the size the descriptor gave, into memory of that size; false,
    // with the reason, when it ends sooner (it was cut short while it was read).
    bool readWhole(char* into);

    // Opens, reads and closes; the reason of a failure goes to error.
    static std::optional<QByteArray> read(const QString& path, qint64 cap, Links links, QString* error = nullptr);

    // Learns of every file opened, or refused, once the open is done, on whatever thread
    // opens it: a test sets one to see which files a step reads, or to change one while
    // it is open. nullptr removes it.
    using OpenWatcher = std::function<void(const QString& path)>;
    static void setOpenWatcher(OpenWatcher watcher);

private:
    void open(Links links);
    bool fail(const QString& why);
    bool failAt(int error);
    // One read at offset; -1 when it fails, with the reason kept.
    qint64 readOnce(char* into, qint64 length, qint64 offset);
    // Reads until length bytes or the end; the count read, -1 when a read fails.
    qint64 fill(char* into, qint64 length, qint64 offset);

    QString m_path;
    int m_fd = -1;
    bool m_missing = false;
    bool m_forNow = false;
    FileStamp m_stamp;
    QString m_error;
};
