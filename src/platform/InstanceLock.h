#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The lock that marks a program's running instance, held while the object lives.
// It is an flock on a folder, through a descriptor that only reads it: no file is
// needed, so the lock is had on a full disk too. Where a folder cannot be locked so
// (NFS emulates flock with record locks, which need a descriptor open for writing;
// some file systems keep no flock locks), the lock file "<folder>/<lock file name>"
// is locked instead: made once, mode 0600, opened for writing and locked with flock,
// else with a record lock. Every start on the same file system meets the same one of
// these. A file system that keeps no locks at all leaves the caller without one.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // The lock of the folder at path, made (mode 0700) when missing; its lock file,
    // when one is needed, is named lockFileName. False, with the reason, when the
    // folder cannot be opened or made.
    bool openFolder(const QByteArray& path, const QByteArray& lockFileName, QString* why);
    // The lock of the file lockFileName in the open folder, made when missing; path
    // names it in log lines. False, with the reason, when it cannot be opened.
    bool openFile(int folder, const QByteArray& lockFileName, const QByteArray& path, QString* why);

    bool isOpen() const { return m_way != Way::None || m_file >= 0 || m_folder >= 0; }

    // One try, without waiting. Had: this object holds the lock from now on. Held:
    // another process holds it. NoLocks: the file system keeps none here (logged).
    enum class State { Had, Held, NoLocks };
    State tryLock();

    // The lock calls a test can make fail: the errno to fail a call on a descriptor
    // with, or 0 to let it run. Only tests set one; nullptr removes it.
    enum class Call { Flock, RecordLock };
    using Fault = std::function<int(Call call, int fd)>;
    static void setFault(Fault fault);

private:
    bool openLockFile();

    enum class Way { Folder, FileFlock, FileRecord, None };
    Way m_way = Way::None;
    QByteArray m_path; // the folder's or the lock file's, for log lines
    QByteArray m_lockFileName;
    int m_folder = -1; // the locked folder, read-only; -1 when a file is locked
    int m_file = -1;   // the lock file, open for writing
};
