/*
 * Opens the folder once as an O_PATH descriptor and stats each direct entry by name relative to it
 * with fstatat. Deeper paths, paths outside the folder, and a folder that failed to open fall back
 * to FileStamp::of by path.
 */
#include "framework/FolderStamps.h"

#include "framework/FileName.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FolderStamps::FolderStamps(const QString& folder)
    : m_folder(folder.endsWith(u'/') ? folder : folder + u'/'),
      m_fd(::open(FileName::encode(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC))
{
}

FolderStamps::~FolderStamps()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FileStamp FolderStamps::of(const QString& path, FileStamp::Links links) const
{
    // With the folder "/a/", the path "/a/b" gives the name "b", while "/a/b/c" holds a "/" and is
    // stamped by its path.
    const QStringView name = QStringView(path).mid(m_folder.size());
    if (m_fd < 0 || !path.startsWith(m_folder) || name.isEmpty() || name.contains(u'/'))
        return FileStamp::of(path, links);
    struct stat info {};
    const int flags = links == FileStamp::Links::Own ? AT_SYMLINK_NOFOLLOW : 0;
    return ::fstatat(m_fd, FileName::encode(name.toString()).constData(), &info, flags) == 0 ? FileStamp::of(info)
                                                                                             : FileStamp();
}
