#pragma once

#include <QString>

// The advisory lock that keeps writers of one file apart: an exclusive flock on a
// lock file named after the file's path, held for the object's lifetime. Lock files
// live in the user's runtime folder (or a private folder in the temporary folder),
// never beside the file, so a guarded file renamed or deleted leaves none behind.
// The wait for another holder is bounded; isHeld() tells whether the lock was had,
// and lastError() why not: another holder, or the system's reason.
class FileLock {
public:
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool isHeld() const { return m_fd >= 0; }
    QString lastError() const { return m_error; }

    // The lock file of a path: the same for every spelling of the path (relative,
    // through "..", through a linked folder), so every process of ours agrees;
    // "" when no private lock folder can be had, with the reason in why.
    static QString lockPathFor(const QString& path, QString* why = nullptr);

private:
    int m_fd = -1;
    QString m_error;
};
