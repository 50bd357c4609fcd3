#include "framework/FileCalls.h"

#include "framework/FileName.h"

#include <QDir>
#include <QFileInfo>

#include <climits>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
FileCalls::Watcher& watcher()
{
    static FileCalls::Watcher current;
    return current;
}

void announce()
{
    if (watcher())
        watcher()();
}

FileCalls::Kind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return FileCalls::Kind::File;
    if (S_ISDIR(mode))
        return FileCalls::Kind::Folder;
    if (S_ISLNK(mode))
        return FileCalls::Kind::Link;
    return FileCalls::Kind::Other;
}
} // namespace

namespace FileCalls {

bool rename(const QString& from, const QString& to)
{
    announce();
    return ::rename(FileName::encode(from).constData(), FileName::encode(to).constData()) == 0;
}

bool unlink(const QString& path)
{
    announce();
    return ::unlink(FileName::encode(path).constData()) == 0;
}

QStringList names(const QString& folder)
{
    QStringList result;
    DIR* dir = ::opendir(FileName::encode(folder).constData());
    if (!dir)
        return result;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            result << FileName::decode(name);
    }
    ::closedir(dir);
    result.sort();
    return result;
}

Kind kindOf(const QString& path)
{
    struct stat info {};
    return ::lstat(FileName::encode(path).constData(), &info) == 0 ? kindOfMode(info.st_mode) : Kind::Missing;
}

Kind targetKindOf(const QString& path)
{
    struct stat info {};
    return ::stat(FileName::encode(path).constData(), &info) == 0 ? kindOfMode(info.st_mode) : Kind::Missing;
}

QString linkTarget(const QString& path)
{
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = ::readlink(FileName::encode(path).constData(), target.data(), target.size());
    if (length <= 0 || length == target.size())
        return {};
    target.truncate(length);
    const QString decoded = FileName::decode(target);
    return QDir::isAbsolutePath(decoded) ? QDir::cleanPath(decoded)
                                         : QDir::cleanPath(QFileInfo(path).path() + u'/' + decoded);
}

qint64 sizeOf(const QString& path)
{
    struct stat info {};
    return ::stat(FileName::encode(path).constData(), &info) == 0 && S_ISREG(info.st_mode) ? info.st_size : 0;
}

void setWatcher(Watcher w)
{
    watcher() = std::move(w);
}

} // namespace FileCalls
