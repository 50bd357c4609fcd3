#include "framework/MappedMemory.h"

#include "framework/FailureLog.h"
#include "framework/FileName.h"
#include "framework/RegularFile.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t hugePage = size_t(2) << 20;
// Blocks this large go in huge pages: on virtual machines every small page first
// touched costs a trap to the host. On smaller ones a huge page's first touch, which
// may make the system gather free memory for it, costs more than the traps saved.
constexpr size_t hugePagesFrom = size_t(16) << 20;
constexpr size_t sparesKept = 2; // a file's bytes and its table

size_t pageSize()
{
    static const size_t size = size_t(sysconf(_SC_PAGESIZE));
    return size;
}

size_t wholePages(size_t size, size_t page)
{
    return (size + page - 1) & ~(page - 1);
}

// length bytes of address space, anonymous. A range for huge pages starts on a
// huge-page boundary: a huge page more is asked for, and the ends outside the aligned
// range are given back.
char* anonymousRange(size_t length)
{
    const bool huge = length >= hugePagesFrom;
    const size_t asked = huge ? length + hugePage : length;
    void* mapping = mmap(nullptr, asked, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED)
        return nullptr;
    if (!huge)
        return static_cast<char*>(mapping);
    const auto start = reinterpret_cast<uintptr_t>(mapping);
    const uintptr_t aligned = (start + hugePage - 1) & ~(hugePage - 1);
    if (aligned > start)
        munmap(mapping, aligned - start);
    const uintptr_t end = aligned + length;
    if (start + asked > end)
        munmap(reinterpret_cast<void*>(end), start + asked - end);
    madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<char*>(aligned);
}

struct Block {
    char* data;
    size_t mapped;
};

// The blocks given back, for the next ones asked for. Never destroyed: a holder may
// let go of its block while the process ends.
struct Spares {
    std::mutex lock;
    std::vector<Block> blocks;
};

Spares& spares()
{
    static Spares* const kept = new Spares;
    return *kept;
}

// The smallest spare block of at least length bytes.
std::optional<Block> takeSpare(size_t length)
{
    Spares& s = spares();
    const std::lock_guard guard(s.lock);
    auto best = s.blocks.end();
    for (auto it = s.blocks.begin(); it != s.blocks.end(); ++it) {
        if (it->mapped >= length && (best == s.blocks.end() || it->mapped < best->mapped))
            best = it;
    }
    if (best == s.blocks.end())
        return std::nullopt;
    const Block block = *best;
    s.blocks.erase(best);
    return block;
}

// Keeps block among the largest spares; the one that falls out is unmapped.
void keepSpare(Block block)
{
    Spares& s = spares();
    {
        const std::lock_guard guard(s.lock);
        s.blocks.push_back(block);
        if (s.blocks.size() <= sparesKept)
            return;
        const auto smallest = std::min_element(s.blocks.begin(), s.blocks.end(),
                                               [](const Block& a, const Block& b) { return a.mapped < b.mapped; });
        block = *smallest;
        s.blocks.erase(smallest);
    }
    munmap(block.data, block.mapped);
}

std::shared_ptr<MappedMemory> fail(QString* error, const QString& why)
{
    FailureLog::fail(error, why);
    return nullptr;
}

// Why the open file is not to be read at all; empty when it may be.
QString refusal(const RegularFile& file, const QString& path)
{
    if (file.size() > MappedMemory::largestFile)
        return QStringLiteral("%1 is larger than %2 GB").arg(FileName::shown(path)).arg(MappedMemory::largestFile >> 30);
    // A file with holes claims more than it holds: its size says nothing of what it is.
    const off_t hole = lseek(file.descriptor(), 0, SEEK_HOLE);
    if (hole >= 0 && hole < off_t(file.size()))
        return QStringLiteral("%1 has a hole before its end").arg(FileName::shown(path));
    if (file.size() == 0)
        return QStringLiteral("%1 is empty").arg(FileName::shown(path));
    return {};
}

} // namespace

std::shared_ptr<MappedMemory> MappedMemory::ofFile(const QString& path, QString* error)
{
    RegularFile file(path, RegularFile::Links::Follow);
    if (!file.isOpen())
        return fail(error, file.lastError());
    if (const QString why = refusal(file, path); !why.isEmpty())
        return fail(error, why);
    std::shared_ptr<MappedMemory> memory = scratch(size_t(file.size()));
    if (!memory)
        return fail(error,
                    QStringLiteral("%1: no memory for its %2 bytes").arg(FileName::shown(path)).arg(file.size()));
    if (!file.readWhole(memory->data()))
        return fail(error, file.lastError());
    return memory;
}

std::shared_ptr<MappedMemory> MappedMemory::scratch(size_t size)
{
    const size_t length = wholePages(size, size >= hugePagesFrom ? hugePage : pageSize());
    std::optional<Block> block = takeSpare(length);
    if (!block) {
        char* data = anonymousRange(length);
        if (!data)
            return nullptr;
        block = Block{data, length};
    }
    return std::shared_ptr<MappedMemory>(new MappedMemory(block->data, size, block->mapped), giveBack);
}

// A block in huge pages given back leaves them to the system to take back should it run
// short: until then a block taken again finds them in place. A smaller block keeps its
// pages: on a virtual machine the next write to each small page so marked costs a trap
// to the host, some 1.3 ms a MiB, which a run of loads (a search reading every library's
// album data) would pay at every load, doubling its time.
void MappedMemory::giveBack(MappedMemory* memory)
{
    if (memory->m_mapped >= hugePagesFrom)
        madvise(memory->m_data, memory->m_mapped, MADV_FREE);
    keepSpare({memory->m_data, memory->m_mapped});
    delete memory;
}
