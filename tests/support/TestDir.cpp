#include "TestDir.h"

#include "framework/FileName.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<QByteArray> namesIn(DIR* folder)
{
    std::vector<QByteArray> names;
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    return names;
}

// Removes name in the folder open as parent (or a path from the working folder with
// AT_FDCWD). A folder is opened to its owner first: a test may have closed it; one that
// cannot be opened cannot be emptied, and is left.
bool removeIn(int parent, const QByteArray& name)
{
    struct stat info {};
    if (::fstatat(parent, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(info.st_mode))
        return ::unlinkat(parent, name.constData(), 0) == 0;
    if ((info.st_mode & S_IRWXU) != S_IRWXU && ::fchmodat(parent, name.constData(), S_IRWXU, 0) != 0)
        return false;
    const int fd = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (DIR* folder = fd >= 0 ? ::fdopendir(fd) : nullptr) {
        for (const QByteArray& inside : namesIn(folder))
            removeIn(::dirfd(folder), inside);
        ::closedir(folder);
    } else if (fd >= 0) {
        ::close(fd);
    }
    return ::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0;
}

} // namespace

bool removeTree(const QByteArray& path)
{
    return removeIn(AT_FDCWD, path);
}

TestDir::TestDir()
{
    m_dir.setAutoRemove(false);
}

TestDir::TestDir(const QString& templatePath) : m_dir(templatePath)
{
    m_dir.setAutoRemove(false);
}

TestDir::~TestDir()
{
    if (m_dir.isValid())
        removeTree(FileName::encode(m_dir.path()));
}
