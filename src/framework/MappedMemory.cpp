#include "framework/MappedMemory.h"

#include "framework/FailureLog.h"
#include "framework/FileName.h"
#include "framework/RegularFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr size_t hugePage = size_t(2) << 20;
// Mappings this large go in huge pages: on virtual machines every small page first
// touched costs a trap to the host. On smaller ones a huge page's first touch, which
// may make the system gather free memory for it, costs more than the traps saved.
constexpr size_t hugePagesFrom = size_t(16) << 20;

// The mapped files that a bus error may hit. The handler reads this table, so it is
// a fixed array of atomics: no lock, no allocation.
struct Guard {
    std::atomic<uintptr_t> begin{0};
    std::atomic<uintptr_t> end{0};
    std::atomic<bool> damaged{false};
};
constexpr int guardCount = 64;
constexpr uintptr_t claimed = 1; // a slot taken whose range is still being written
std::array<Guard, guardCount> guards;
struct sigaction previousAction;

size_t pageSize()
{
    static const size_t size = size_t(sysconf(_SC_PAGESIZE));
    return size;
}

void passOn(int signal, siginfo_t* info, void* context)
{
    if (previousAction.sa_flags & SA_SIGINFO) {
        previousAction.sa_sigaction(signal, info, context);
    } else if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
        previousAction.sa_handler(signal);
    } else {
        // Back to the default action: the faulting access runs again and ends the process.
        sigaction(SIGBUS, &previousAction, nullptr);
    }
}

// A file cut short under its mapping makes the pages past its end fault with a bus
// error. They are replaced by zeroed pages, so the access that faulted goes on.
void onBusError(int signal, siginfo_t* info, void* context)
{
    const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
    for (Guard& guard : guards) {
        const uintptr_t begin = guard.begin.load();
        const uintptr_t end = guard.end.load();
        if (begin <= claimed || address < begin || address >= end)
            continue;
        const uintptr_t page = address & ~(pageSize() - 1);
        const int savedErrno = errno;
        mmap(reinterpret_cast<void*>(page), end - page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED,
             -1, 0);
        errno = savedErrno;
        guard.damaged.store(true);
        return;
    }
    passOn(signal, info, context);
}

void installHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &previousAction);
    });
}

int claimGuard(char* data, size_t size)
{
    for (int i = 0; i < guardCount; ++i) {
        uintptr_t free = 0;
        if (guards[i].begin.compare_exchange_strong(free, claimed)) {
            guards[i].damaged.store(false);
            guards[i].end.store(reinterpret_cast<uintptr_t>(data) + size);
            guards[i].begin.store(reinterpret_cast<uintptr_t>(data));
            return i;
        }
    }
    return -1;
}

// length bytes of address space (whole pages), anonymous and zeroed. A range for
// huge pages starts on a huge-page boundary: a huge page more is asked for, and the
// ends outside the aligned range are given back.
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
    return reinterpret_cast<char*>(aligned);
}

size_t wholePages(size_t size, size_t page)
{
    return (size + page - 1) & ~(page - 1);
}

void askForHugePages(char* range, size_t length)
{
    if (length >= hugePagesFrom)
        madvise(range, length, MADV_HUGEPAGE);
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

MappedMemory::MappedMemory(char* data, size_t size, char* room, size_t mapped, int guard)
    : m_data(data), m_size(size), m_room(room), m_mapped(mapped), m_guard(guard)
{
}

MappedMemory::~MappedMemory()
{
    if (m_guard >= 0) {
        guards[m_guard].end.store(0);
        guards[m_guard].begin.store(0);
    }
    munmap(m_data, m_mapped);
}

bool MappedMemory::damaged() const
{
    return m_guard >= 0 && guards[m_guard].damaged.load();
}

std::shared_ptr<MappedMemory> MappedMemory::ofFile(const QString& path, bool withRoom, QString* error)
{
    const RegularFile file(path, RegularFile::Links::Follow);
    if (!file.isOpen())
        return fail(error, file.lastError());
    if (const QString why = refusal(file, path); !why.isEmpty())
        return fail(error, why);
    const int fd = file.descriptor();
    const size_t size = size_t(file.size());
    const size_t filePages = wholePages(size, pageSize());
    const size_t mapped = withRoom ? 2 * filePages : filePages;
    // A large file goes on a huge-page boundary, so that the system can map the
    // large pages of its cache whole.
    char* range = anonymousRange(mapped);
    void* mapping = range == nullptr ? MAP_FAILED
                                     : mmap(range, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0);
    const int mapError = errno;
    if (mapping == MAP_FAILED) {
        if (range)
            munmap(range, mapped);
        return fail(error, FailureLog::reasonAt(path, mapError));
    }
    askForHugePages(range, mapped);
    installHandler();
    const int guard = claimGuard(range, size);
    if (guard < 0) {
        munmap(range, mapped);
        return fail(error, QStringLiteral("%1: too many files are mapped at once").arg(FileName::shown(path)));
    }
    // Every page of the file is read in now, in one call rather than one fault a page.
    madvise(range, filePages, MADV_POPULATE_READ);
    return std::shared_ptr<MappedMemory>(
        new MappedMemory(range, size, withRoom ? range + filePages : nullptr, mapped, guard));
}

bool MappedMemory::paysFor(qint64 fileSize)
{
    return fileSize >= qint64(hugePagesFrom);
}

std::shared_ptr<MappedMemory> MappedMemory::zeroed(size_t size)
{
    const size_t mapped = size >= hugePagesFrom ? wholePages(size, hugePage) : wholePages(size, pageSize());
    char* data = anonymousRange(mapped);
    if (!data)
        return nullptr;
    askForHugePages(data, mapped);
    return std::shared_ptr<MappedMemory>(new MappedMemory(data, size, nullptr, mapped, -1));
}

std::optional<QByteArray> MappedMemory::readWhole(const QString& path, QString* error)
{
    RegularFile file(path, RegularFile::Links::Follow);
    QString why = file.isOpen() ? refusal(file, path) : file.lastError();
    std::optional<QByteArray> bytes;
    if (why.isEmpty()) {
        bytes = file.readAll(largestFile);
        if (!bytes)
            why = file.lastError();
    }
    if (!why.isEmpty())
        FailureLog::fail(error, why);
    return why.isEmpty() ? bytes : std::nullopt;
}
