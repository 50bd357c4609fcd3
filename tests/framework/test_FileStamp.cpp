#include "RealtimeAhead.h"
#include "TestHome.h"

#include "framework/FileStamp.h"

#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

using FileStampTest = TestHome;

namespace {
constexpr qint64 second = 1000000000;
} // namespace

// A kept answer holds while the file's stamp is the one it was read with: any change
// to what a stat tells of the file is a new stamp.
TEST_F(FileStampTest, EveryChangeAStatSeesIsANewStamp)
{
    const QString path = home() + "/file";
    const struct {
        const char* what;
        std::function<void()> change;
        bool same;
    } cases[] = {
        {"nothing", [] {}, true},
        {"grown", [&] { writeFile("file", "abcd"); }, false},
        {"modification time set back",
         [&] {
             const timespec times[2] = {{0, UTIME_OMIT}, {1000, 0}};
             ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
         },
         false},
        {"only its mode, which only the change time tells", [&] { ::chmod(QFile::encodeName(path).constData(), 0600); },
         false},
        {"replaced by a copy of the same size",
         [&] {
             writeFile("copy", "abc");
             ::rename(QFile::encodeName(home() + "/copy").constData(), QFile::encodeName(path).constData());
         },
         false},
        {"removed", [&] { QFile::remove(path); }, false},
    };
    for (const auto& c : cases) {
        writeFile("file", "abc");
        ::chmod(QFile::encodeName(path).constData(), 0644);
        const FileStamp before = FileStamp::of(path);
        c.change();
        EXPECT_EQ(FileStamp::of(path) == before, c.same) << c.what;
    }
    FileStamp elsewhere = FileStamp::of(home());
    elsewhere.device += 1;
    EXPECT_NE(elsewhere, FileStamp::of(home())) << "the same inode on another disk";
}

// An equal stamp proves nothing about a file changed within the settle time before
// the stat: a change in the same time step of the file system leaves it as it was.
TEST_F(FileStampTest, SettledOnlyWhenTheLastChangeIsOlderThanTheSettleTime)
{
    const qint64 now = 100000 * second;
    const qint64 old = now - FileStamp::settleNs - second;
    const struct {
        const char* what;
        FileStamp stamp;
        bool settled;
    } cases[] = {
        {"both times old", {10, old, old}, true},
        {"modified just now", {10, now - second, old}, false},
        {"modification time set back, changed just now", {10, old, now - second}, false},
        {"changed exactly the settle time before", {10, old, now - FileStamp::settleNs}, false},
        {"no file", {-1, old, old}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.stamp.isSettled(now), c.settled) << c.what;

    writeFile("fresh", "abc");
    const FileStamp fresh = FileStamp::of(home() + "/fresh");
    EXPECT_FALSE(fresh.isSettled(FileStamp::clockNs())) << "just written";
    EXPECT_TRUE(fresh.isSettled(FileStamp::clockNs() + FileStamp::settleNs + second)) << "seen a while later";
}

// A test makes a file settled by setting the clock ahead, not by waiting.
TEST_F(FileStampTest, TheStampClockIsTheOneTestsSet)
{
    writeFile("fresh", "abc");
    const FileStamp fresh = FileStamp::of(home() + "/fresh");
    {
        const RealtimeAhead later(FileStamp::settleNs + second);
        EXPECT_TRUE(fresh.isSettled(FileStamp::clockNs())) << "the clock set ahead";
    }
    EXPECT_FALSE(fresh.isSettled(FileStamp::clockNs())) << "the system's clock again";
}
