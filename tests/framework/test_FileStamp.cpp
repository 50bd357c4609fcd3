#include "RealtimeAhead.h"
#include "TestHome.h"

#include "framework/FileStamp.h"
#include "framework/FolderStamps.h"

#include <QDir>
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

// Stamps asked of one folder opened once are the stamps of the paths, whatever the
// path: a name in it, a link there (as the link or as its target), a name not there, an
// item below it or beside it (a folder whose name it begins), or any path where the
// folder could not be opened.
TEST_F(FileStampTest, AFoldersStampsAreThoseOfThePaths)
{
    const QString folder = makeDir("list");
    writeFile("list/file", "abc");
    writeFile("list/below/file", "abcd");
    writeFile("listed/file", "abcde");
    ASSERT_TRUE(QFile::link(folder + "/file", folder + "/link"));
    const struct {
        const char* what;
        QString path;
    } cases[] = {
        {"a file in it", folder + "/file"},
        {"a link in it", folder + "/link"},
        {"a name not there", folder + "/missing"},
        {"a file below it", folder + "/below/file"},
        {"a file in a folder whose name begins with its own", home() + "/listed/file"},
        {"the folder itself", folder},
    };
    const FolderStamps stamps(folder);
    const FolderStamps unopened(home() + "/made later");
    makeDir("made later");
    writeFile("made later/file", "ab");
    for (const auto& c : cases) {
        for (const FileStamp::Links links : {FileStamp::Links::Own, FileStamp::Links::Follow}) {
            const bool own = links == FileStamp::Links::Own;
            EXPECT_EQ(stamps.of(c.path, links), FileStamp::of(c.path, links)) << c.what << (own ? ", own" : "");
        }
    }
    EXPECT_NE(FolderStamps(folder).of(folder + "/link", FileStamp::Links::Own), FileStamp::of(folder + "/file"))
        << "a link stamped as itself";
    const QString later = home() + "/made later/file";
    EXPECT_EQ(unopened.of(later), FileStamp::of(later)) << "a folder that was not there when it was opened";
    EXPECT_TRUE(unopened.of(later).exists());
}
