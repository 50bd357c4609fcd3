#include "TestHome.h"

#include "framework/MappedMemory.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <thread>

namespace {

QByteArray pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}

} // namespace

using MappedMemoryTest = TestHome;

// Nothing of these is read: a FIFO would wait for a writer, the sizes of the
// others say nothing of what they hold.
TEST_F(MappedMemoryTest, FilesThatCannotBeReadSayWhy)
{
    const QString fifo = home() + "/fifo";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        const char* name;
        QString path;
        const char* because;
    } cases[] = {
        {"missing", home() + "/missing", "No such file"},
        {"folder", makeDir("folder"), "is a folder"},
        {"FIFO", fifo, "is a FIFO"},
        {"empty", writeFile("empty", {}), "is empty"},
        {"over the largest size", writeSparseFile("large", MappedMemory::largestFile + 1, 0), "larger than 1 GB"},
        {"a hole before its end", writeSparseFile("holes", 1 << 20, 4096), "has a hole before its end"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(MappedMemory::ofFile(c.path, &error), nullptr) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.because))) << c.name << ": " << qPrintable(error);
    }
}

// Small and huge-page sizes, each read twice: the second time into the block the first
// gave back, which still holds the first one's writes.
TEST_F(MappedMemoryTest, AFileIsReadWholeAndWritesStayInTheCopy)
{
    for (const int size : {1, 4096, 4097, 3 << 20, 17 << 20}) {
        const QByteArray bytes = pattern(size);
        const QString path = writeFile(QString::number(size), bytes);
        for (int round = 0; round < 2; ++round) {
            const auto read = MappedMemory::ofFile(path);
            ASSERT_NE(read, nullptr) << size;
            ASSERT_EQ(read->size(), size_t(size));
            EXPECT_EQ(QByteArray(read->data(), size), bytes) << size << ", round " << round;
            std::fill(read->data(), read->data() + size, 'w');
        }
        EXPECT_EQ(contentsOf(path), bytes) << size;
    }
}

// A block is handed out again once given back, from any thread, and never while held.
TEST(MappedMemory, ABlockGivenBackIsTakenAgainNeverWhileHeld)
{
    // Larger than anything else in this process asks for, so no other spare fits it first.
    const size_t size = size_t(64) << 20;
    auto first = MappedMemory::scratch(size);
    auto second = MappedMemory::scratch(size);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->size(), size);
    EXPECT_TRUE(first->data() + size <= second->data() || second->data() + size <= first->data()) << "overlap";
    char* const firstData = first->data();
    first->data()[size - 1] = 'x'; // the last byte asked for can be written

    std::thread([held = std::move(first)]() mutable { held.reset(); }).join();
    const auto again = MappedMemory::scratch(size / 2);
    EXPECT_EQ(again->data(), firstData);
    EXPECT_NE(MappedMemory::scratch(size)->data(), firstData);
}

TEST(MappedMemory, ScratchMemoryHasTheSizeAskedFor)
{
    for (const size_t size : {size_t(1), size_t(4096), size_t(5) << 20, size_t(17) << 20}) {
        const auto memory = MappedMemory::scratch(size);
        ASSERT_NE(memory, nullptr);
        EXPECT_EQ(memory->size(), size);
        std::fill(memory->data(), memory->data() + size, 'x');
    }
}

namespace {

// The kB /proc/self/smaps gives as lazily freed in the mapping that holds `at`.
long lazyFreeKb(const void* at)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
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
        else if (inside && line.startsWith("LazyFree:"))
            return line.mid(9).trimmed().split(' ').first().toLong();
    }
    return -1;
}

} // namespace

// A spare block in huge pages leaves them to the system to take; a smaller one keeps its
// pages for the next load, which would otherwise pay a trap for each page it writes.
TEST(MappedMemory, ABlockInHugePagesGivenBackLeavesThemToTheSystem)
{
    const struct {
        size_t size;
        bool leftToTheSystem;
    } cases[] = {{size_t(4) << 20, false}, {size_t(15) << 20, false}, {size_t(18) << 20, true}};
    for (const auto& c : cases) {
        auto memory = MappedMemory::scratch(c.size);
        ASSERT_NE(memory, nullptr);
        std::fill(memory->data(), memory->data() + c.size, 'x');
        const char* const data = memory->data();
        memory.reset();
        // A spare among the two largest stays mapped; the others are unmapped at once.
        const long lazy = lazyFreeKb(data);
        if (lazy < 0)
            continue;
        if (c.leftToTheSystem)
            EXPECT_GE(lazy, long(c.size >> 10)) << (c.size >> 20) << " MiB";
        else
            EXPECT_EQ(lazy, 0) << (c.size >> 20) << " MiB";
    }
}
