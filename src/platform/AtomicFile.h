#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Writing a file whole: the data goes to a temporary file beside the target, is
// flushed to disk and renamed over it, so readers see the old or the new file,
// never a part. Writers of the same file are kept apart by an advisory lock on
// "<file>.lock" beside it.
namespace AtomicFile {

// Replaces (or creates) the file. A new file gets the given permissions; an
// existing one keeps its own. Answers success.
bool replace(const QString& path, const QByteArray& data,
             QFileDevice::Permissions newFilePermissions = QFileDevice::ReadOwner
                                                           | QFileDevice::WriteOwner);

// Holds the advisory lock of a file for its lifetime. The wait for another
// holder is bounded; isHeld() tells whether the lock was had.
class Lock {
public:
    explicit Lock(const QString& path);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

}
