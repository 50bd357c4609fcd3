// For trials from outside: a slow disk under the quit. Renaming a file to "SV Prefs"
// (the last step of writing the preferences) takes SHV_SLOW_PREFS_SECONDS (3 when
// unset) longer.
// Build: cc -shared -fPIC -o slow_prefs_shim.so slow_prefs_shim.c -ldl
// Run:   LD_PRELOAD=/path/slow_prefs_shim.so shelvana
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int rename(const char* from, const char* to)
{
    static int (*real)(const char*, const char*);
    if (!real)
        real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    const char* name = strrchr(to, '/');
    if (name && strcmp(name + 1, "SV Prefs") == 0) {
        const char* seconds = getenv("SHV_SLOW_PREFS_SECONDS");
        sleep(seconds ? (unsigned)atoi(seconds) : 3);
    }
    return real(from, to);
}
