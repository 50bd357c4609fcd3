#pragma once

#include <QString>

// The advisory lock that keeps writers of one file apart: an exclusive flock on
// "<file>.lock" beside it, held for the object's lifetime. The wait for another
// holder is bounded; isHeld() tells whether the lock was had.
class FileLock {
public:
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
