#include "platform/HeapSteps.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr size_t room = 4 * 1024 * 1024;
constexpr size_t startStretch = 32 * 1024 * 1024;
// The C library's own, fixed once any of the heap's steps is set.
constexpr size_t trimThreshold = 128 * 1024;
// Blocks the C library takes from the main heap (it maps larger ones on their own);
// a few of them use up what the heap holds before main() and make it grow.
constexpr size_t fillBlock = 64 * 1024;
constexpr int fillBlocks = 16;

char* heapEnd()
{
    return static_cast<char*>(sbrk(0));
}

// Grows the main heap by about `stretch` beyond what it holds and asks for huge pages
// there. A heap that does not grow by moving the break (another allocator, or no room
// for the break) is left as it is.
void growByHugePages(size_t stretch)
{
    char* const before = heapEnd();
    mallopt(M_TOP_PAD, static_cast<int>(stretch));
    std::array<void*, fillBlocks> blocks{};
    int filled = 0;
    while (filled < fillBlocks && heapEnd() == before)
        blocks[filled++] = malloc(fillBlock);
    char* const after = heapEnd();
    for (int i = 0; i < filled; ++i)
        free(blocks[i]);
    mallopt(M_TOP_PAD, static_cast<int>(room));
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t from = (reinterpret_cast<uintptr_t>(before) + page - 1) & ~(page - 1);
    const auto to = reinterpret_cast<uintptr_t>(after);
    // A system without huge pages refuses the request; the heap then fills pages as before.
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

} // namespace

namespace HeapSteps {

void widen()
{
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(startStretch + room));
    growByHugePages(startStretch);
}

void settle()
{
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(trimThreshold));
}

} // namespace HeapSteps
