// Mounts a file system over FOLDER in a mount namespace of its own, and unmounts it,
// asking for FOLDER's volume before, between and after; prints each answer's mount point.
// Ends with 0, or 2 when it may not make a namespace or mount.
#include "platform/Volumes.h"

#include <QCoreApplication>

#include <cstdio>
#include <sched.h>
#include <sys/mount.h>

namespace {
void sayVolumeOf(const QString& folder)
{
    const auto volume = Volumes::containing(folder);
    printf("%s\n", volume ? qPrintable(volume->mountPoint) : "none");
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 1;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return 2;
    sayVolumeOf(folder);
    if (mount("shvtest", argv[1], "tmpfs", 0, "size=64k") != 0)
        return 2;
    sayVolumeOf(folder);
    if (umount(argv[1]) != 0)
        return 1;
    sayVolumeOf(folder);
    return 0;
}
