#include "TestHome.h"

#include "framework/MappedMemory.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

namespace {

QByteArray pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}

bool allZero(const char* data, size_t size)
{
    return std::all_of(data, data + size, [](char c) { return c == 0; });
}

} // namespace

using MappedMemoryTest = TestHome;

// Nothing of these is read: a FIFO would wait for a writer, the sizes of the
// others say nothing of what they hold.
TEST_F(MappedMemoryTest, FilesThatCannotBeMappedSayWhy)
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
        EXPECT_EQ(MappedMemory::ofFile(c.path, false, &error), nullptr) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.because))) << c.name << ": " << qPrintable(error);
    }
}

TEST_F(MappedMemoryTest, WritesStayInTheCopyAndTheRoomIsZeroed)
{
    for (const int size : {1, 4096, 4097, 3 << 20}) {
        const QByteArray bytes = pattern(size);
        const QString path = writeFile(QString::number(size), bytes);
        for (const bool withRoom : {false, true}) {
            const auto mapped = MappedMemory::ofFile(path, withRoom);
            ASSERT_NE(mapped, nullptr) << size;
            ASSERT_EQ(mapped->size(), size_t(size));
            EXPECT_EQ(QByteArray(mapped->data(), size), bytes) << size;
            EXPECT_EQ(mapped->room() != nullptr, withRoom);
            if (withRoom) {
                EXPECT_GE(mapped->room(), mapped->data() + size);
                EXPECT_TRUE(allZero(mapped->room(), size_t(size))) << size;
                std::fill(mapped->room(), mapped->room() + size, 'r');
            }
            std::fill(mapped->data(), mapped->data() + size, 'w');
            EXPECT_FALSE(mapped->damaged());
        }
        EXPECT_EQ(contentsOf(path), bytes) << size;
    }
}

TEST_F(MappedMemoryTest, AFileCutShortReadsAsZerosAndIsDamaged)
{
    const int page = 4096;
    const QString path = writeFile("file", pattern(4 * page));
    const auto mapped = MappedMemory::ofFile(path, true);
    ASSERT_NE(mapped, nullptr);
    const auto other = MappedMemory::ofFile(writeFile("other", pattern(page)));
    ASSERT_TRUE(QFile::resize(path, page));

    EXPECT_EQ(QByteArray(mapped->data(), page), pattern(page));
    EXPECT_FALSE(mapped->damaged());
    EXPECT_TRUE(allZero(mapped->data() + 2 * page, 2 * page));
    EXPECT_TRUE(mapped->damaged());
    EXPECT_FALSE(other->damaged());
    EXPECT_TRUE(allZero(mapped->room(), 4 * page)) << "the room stays as it was";
}

TEST(MappedMemory, ZeroedMemoryHasTheSizeAskedFor)
{
    for (const size_t size : {size_t(1), size_t(4096), size_t(5) << 20}) {
        const auto memory = MappedMemory::zeroed(size);
        ASSERT_NE(memory, nullptr);
        EXPECT_EQ(memory->size(), size);
        EXPECT_TRUE(allZero(memory->data(), size));
        std::fill(memory->data(), memory->data() + size, 'x');
        EXPECT_FALSE(memory->damaged());
    }
}
