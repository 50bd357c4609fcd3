#include "framework/FileStamp.h"

#include "framework/FileName.h"

#include <sys/stat.h>

FileStamp FileStamp::of(const QString& path, Links links)
{
    struct stat info {};
    const QByteArray name = FileName::encode(path);
    if ((links == Links::Follow ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info)) != 0)
        return {};
    return of(info);
}

FileStamp FileStamp::of(const struct stat& info)
{
    return {qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            quint64(info.st_ino), S_ISDIR(info.st_mode)};
}
