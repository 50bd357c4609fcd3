// The start-up benchmark's heap counter, preloaded into the programs of its memory
// runs: it stands in front of the C library's allocator, counts the bytes each block
// it hands out holds (as the allocator sizes them) less those given back, and keeps
// the highest count, which shvBenchPeakHeapKb() answers. Resident memory, which the
// benchmark also reports, counts the program's code, its threads' stacks and the
// pages an allocator keeps; this counts what the program asked the heap for.
#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<long long> held{0};
std::atomic<long long> highest{0};

void* counted(void* block)
{
    if (!block)
        return block;
    const auto size = static_cast<long long>(malloc_usable_size(block));
    const long long now = held.fetch_add(size, std::memory_order_relaxed) + size;
    long long seen = highest.load(std::memory_order_relaxed);
    while (now > seen && !highest.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
    return block;
}

void uncounted(void* block)
{
    if (block)
        held.fetch_sub(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
}

bool isPowerOfTwo(size_t value)
{
    return value && !(value & (value - 1));
}

} // namespace

extern "C" {

long shvBenchPeakHeapKb()
{
    return static_cast<long>(highest.load(std::memory_order_relaxed) / 1024);
}

void* malloc(size_t size)
{
    return counted(__libc_malloc(size));
}

void* calloc(size_t count, size_t size)
{
    return counted(__libc_calloc(count, size));
}

// A failed resize leaves the block as it was, counted as it was.
void* realloc(void* block, size_t size)
{
    const auto before = static_cast<long long>(block ? malloc_usable_size(block) : 0);
    void* resized = __libc_realloc(block, size);
    if (resized || size == 0) {
        held.fetch_sub(before, std::memory_order_relaxed);
        counted(resized);
    }
    return resized;
}

void free(void* block)
{
    uncounted(block);
    __libc_free(block);
}

void* memalign(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}

void* aligned_alloc(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}

int posix_memalign(void** block, size_t alignment, size_t size)
{
    if (!isPowerOfTwo(alignment) || alignment % sizeof(void*) != 0)
        return EINVAL;
    void* made = counted(__libc_memalign(alignment, size));
    if (!made)
        return ENOMEM;
    *block = made;
    return 0;
}

void* valloc(size_t size)
{
    return counted(__libc_memalign(size_t(sysconf(_SC_PAGESIZE)), size));
}

void* pvalloc(size_t size)
{
    const auto page = size_t(sysconf(_SC_PAGESIZE));
    if (size > SIZE_MAX - page) {
        errno = ENOMEM;
        return nullptr;
    }
    return counted(__libc_memalign(page, (size + page - 1) / page * page));
}

} // extern "C"
