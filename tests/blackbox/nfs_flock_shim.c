// For trials from outside: flock as an NFS client answers it, where flock is a record
// lock on the whole file and an exclusive one needs a descriptor open for writing.
// Build: cc -shared -fPIC -o nfs_flock_shim.so nfs_flock_shim.c -ldl
// Run:   LD_PRELOAD=/path/nfs_flock_shim.so shelvana
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>

int flock(int fd, int operation)
{
    static int (*real)(int, int);
    if (!real)
        real = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
    const int mode = fcntl(fd, F_GETFL);
    if ((operation & LOCK_EX) && mode >= 0 && (mode & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return -1;
    }
    return real(fd, operation);
}
