/*
 * Builds a FileStamp from one stat or lstat of the encoded path, or from a stat already taken. A
 * failed call gives the default stamp, whose size is -1.
 */
#include "framework/FileStamp.h"

#include "framework/Clock.h"
#include "framework/FileName.h"

#include <ctime>
#include <sys/stat.h>

namespace {
qint64 nanoseconds(const timespec& time)
{
    // Joins seconds and nanoseconds into one count: tv_sec 2 and tv_nsec 5 give 2000000005.
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}
} // namespace

FileStamp FileStamp::of(const QString& path, Links links, bool* isLink)
{
    struct stat info {};
    const QByteArray name = FileName::encode(path);
    const bool taken = (links == Links::Follow ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info))
                    == 0;
    // True only after a successful lstat, since stat follows the link.
    if (isLink)
        *isLink = taken && S_ISLNK(info.st_mode);
    return taken ? of(info) : FileStamp();
}

FileStamp FileStamp::of(const struct stat& info)
{
    return {qint64(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim),
            quint64(info.st_ino), quint64(info.st_dev),      S_ISDIR(info.st_mode)};
}

qint64 FileStamp::clockNs()
{
    return Clock::realtimeNs();
}
