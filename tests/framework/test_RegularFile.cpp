#include "TestHome.h"

#include "framework/RegularFile.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

using RegularFileTest = TestHome;

using Links = RegularFile::Links;

// Nothing but a regular file is read, each refusal says why, and none waits: a FIFO
// without a writer would block an ordinary open, /dev/zero would never end.
TEST_F(RegularFileTest, OnlyRegularFilesWithinTheCapAreRead)
{
    const QString fifo = home() + "/fifo";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = home() + "/zero";
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    const QString plain = writeFile("plain", "12345678");
    const QString link = home() + "/link";
    ASSERT_TRUE(QFile::link(plain, link));

    const struct {
        const char* what;
        QString path;
        Links links;
        qint64 cap;
        std::optional<QByteArray> bytes;
        const char* because;
    } cases[] = {
        {"FIFO", fifo, Links::Follow, 100, std::nullopt, "is a FIFO"},
        {"link to /dev/zero", zero, Links::Follow, 100, std::nullopt, "is a device"},
        {"link to /dev/zero, links refused", zero, Links::Refuse, 100, std::nullopt, "is a symbolic link"},
        {"folder", makeDir("folder"), Links::Follow, 100, std::nullopt, "is a folder"},
        {"link followed", link, Links::Follow, 100, QByteArray("12345678"), ""},
        {"link refused", link, Links::Refuse, 100, std::nullopt, "is a symbolic link"},
        {"missing", home() + "/missing", Links::Follow, 100, std::nullopt, "No such file"},
        {"empty", writeFile("empty", {}), Links::Refuse, 0, QByteArray(""), ""},
        {"at the cap", plain, Links::Refuse, 8, QByteArray("12345678"), ""},
        {"one over the cap", plain, Links::Refuse, 7, std::nullopt, "larger than 7 bytes"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(RegularFile::read(c.path, c.cap, c.links, &error), c.bytes) << c.what;
        EXPECT_TRUE(error.contains(QLatin1String(c.because))) << c.what << ": " << qPrintable(error);
    }
}

// Only a missing file is missing: the callers read "nothing there" differently
// from "something there that cannot be read".
TEST_F(RegularFileTest, MissingIsToldApart)
{
    EXPECT_TRUE(RegularFile(home() + "/missing", Links::Refuse).isMissing());
    EXPECT_FALSE(RegularFile(makeDir("folder"), Links::Refuse).isMissing());
    const RegularFile file(writeFile("plain", "abc"), Links::Refuse);
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(file.size(), 3);
}

// The cap holds for what is read, not for what the file said it held when opened.
TEST_F(RegularFileTest, AFileThatGrowsPastTheCapIsRefused)
{
    const QString path = writeFile("growing", "1234");
    RegularFile file(path, Links::Refuse);
    QFile grow(path);
    ASSERT_TRUE(grow.open(QIODevice::Append));
    grow.write("5678");
    grow.close();
    EXPECT_EQ(file.readAll(6), std::nullopt);
    EXPECT_TRUE(file.lastError().contains("larger than 6 bytes"));
}

// A whole read fills memory of the size the file had when opened: one cut short since
// is refused, one grown since is read as it was.
TEST_F(RegularFileTest, AWholeReadIsOfTheSizeAtTheOpen)
{
    const struct {
        const char* what;
        qint64 sizeAfterOpen;
        bool read;
    } cases[] = {{"unchanged", 8, true}, {"cut short", 5, false}, {"grown", 12, true}};
    for (const auto& c : cases) {
        const QString path = writeFile("file", "12345678");
        RegularFile file(path, Links::Refuse);
        ASSERT_TRUE(QFile::resize(path, c.sizeAfterOpen)) << c.what;
        QByteArray into(8, '-');
        EXPECT_EQ(file.readWhole(into.data()), c.read) << c.what;
        if (c.read) {
            EXPECT_EQ(into, "12345678") << c.what;
        } else {
            EXPECT_TRUE(file.lastError().contains("was cut short while it was read")) << c.what;
        }
    }
}
