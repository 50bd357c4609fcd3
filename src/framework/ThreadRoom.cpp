#include "framework/ThreadRoom.h"

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr size_t perThread = size_t(128 + 8) << 20;
// Left for the main thread's own heap and mappings.
constexpr size_t mainReserve = size_t(64) << 20;

// The bytes of address space the process has mapped; 0 when it cannot be read.
size_t mappedNow()
{
    FILE* statm = std::fopen("/proc/self/statm", "re");
    if (!statm)
        return 0;
    unsigned long pages = 0;
    const bool read = std::fscanf(statm, "%lu", &pages) == 1;
    std::fclose(statm);
    return read ? pages * size_t(sysconf(_SC_PAGESIZE)) : 0;
}

} // namespace

int ThreadRoom::fitting(int wanted)
{
    rlimit limit{};
    if (wanted <= 0 || getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::max(wanted, 0);
    const size_t used = mappedNow() + mainReserve;
    const size_t left = limit.rlim_cur > used ? limit.rlim_cur - used : 0;
    return int(std::min(size_t(wanted), left / perThread));
}
