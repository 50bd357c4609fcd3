// The start's main heap: its next stretch is made at once, asked for huge pages and
// kept through the start; once the start is done, what the heap holds unused goes back.
// Its own program, so the heap is one at its start, as the program's is.
#include "platform/HeapSteps.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr ptrdiff_t MiB = 1024 * 1024;

char* heapEnd()
{
    return static_cast<char*>(sbrk(0));
}

// The flags /proc/self/smaps gives the mapping that holds `at`.
QList<QByteArray> mappingFlags(const void* at)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    const auto address = reinterpret_cast<quintptr>(at);
    bool inside = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> range = line.left(line.indexOf(' ')).split('-');
        bool isFrom = false;
        bool isTo = false;
        const quintptr from = range.size() == 2 ? range[0].toULongLong(&isFrom, 16) : 0;
        const quintptr to = range.size() == 2 ? range[1].toULongLong(&isTo, 16) : 0;
        if (isFrom && isTo)
            inside = from <= address && address < to;
        else if (inside && line.startsWith("VmFlags:"))
            return line.mid(8).simplified().split(' ');
    }
    return {};
}

// Blocks of a size the C library neither caches nor maps on their own, written and
// then all given back, as a start's work leaves them.
void fillAndFree(ptrdiff_t total)
{
    constexpr size_t block = 4096;
    std::vector<char*> blocks;
    for (ptrdiff_t filled = 0; filled < total; filled += block) {
        blocks.push_back(static_cast<char*>(malloc(block)));
        blocks.back()[0] = 1;
    }
    for (char* b : blocks)
        free(b);
}

} // namespace

TEST(HeapSteps, TheStartGrowsIntoHugePagesAndTheHeapGivesBackAfterIt)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps no heap behind the break";
#endif
    char* const before = heapEnd();
    HeapSteps::widen();
    char* const grown = heapEnd();
    ASSERT_GE(grown - before, 32 * MiB) << "the stretch is made at once";
    if (QFileInfo::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage"))) {
        EXPECT_TRUE(mappingFlags(grown - 1).contains("hg")) << "the stretch is asked for huge pages";
    }

    fillAndFree(24 * MiB);
    EXPECT_EQ(heapEnd(), grown) << "the stretch is kept through the start";

    HeapSteps::settle();
    fillAndFree(24 * MiB);
    EXPECT_LT(heapEnd() - before, 8 * MiB) << "after the start the heap gives back what it holds unused";
}
