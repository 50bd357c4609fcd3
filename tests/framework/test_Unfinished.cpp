// Sweeping the work killed writers left, never what a live writer builds.
#include "RecordedWarnings.h"
#include "TestHome.h"
#include "framework/AtomicFile.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/FolderItem.h"
#include "framework/Unfinished.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using UnfinishedTest = TestHome;

TEST_F(UnfinishedTest, SweepTakesOnlyUnclaimedWork)
{
    const QString folder = makeDir("Work");
    writeFile("Work/.shv-Ab12Cd", "stale");
    writeFile("Work/.shv-Held01", "a writer is still at it");
    writeFile("Work/.shv-notes.txt", "the user's");
    writeFile("Work/shv-Ab12Cd", "no leading dot");
    writeFile("Work/.shv-copy-Lib/a", "stale copy");
    writeFile("Work/.shv-copy-Busy/a", "copy under way");
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/.shv-Pipe01").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(folder + "/elsewhere", folder + "/.shv-Link01"));

    const int held = ::open(QFile::encodeName(folder + "/.shv-Held01").constData(), O_RDONLY);
    const Unfinished::Claim claimFile(held);
    const Unfinished::Claim claimFolder(folder + "/.shv-copy-Busy");
    ASSERT_TRUE(claimFile.isClaimed() && claimFolder.isClaimed());

    QStringList swept = Unfinished::sweep(folder);
    swept.sort();
    EXPECT_EQ(swept, (QStringList{".shv-Ab12Cd", ".shv-copy-Lib"}));
    EXPECT_EQ(listing(folder), (QStringList{".shv-Held01", ".shv-Link01", ".shv-Pipe01", ".shv-copy-Busy",
                                            ".shv-notes.txt", "shv-Ab12Cd"}));
    ::close(held);
}

// A writer killed before it put its file in place leaves the working file, which
// the next sweep takes; the file it was replacing stays whole.
TEST_F(UnfinishedTest, AKilledWriteLeavesWorkTheSweepTakes)
{
    const QString folder = makeDir("Work");
    const QString path = writeFile("Work/prefs", "old");
    const pid_t child = ::fork();
    if (child == 0) {
        FileCalls::setWatcher([] { ::raise(SIGKILL); });
        AtomicFile::write(path, "new");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(listing(folder).size(), 2) << "the working file is left";
    EXPECT_EQ(Unfinished::sweep(folder).size(), 1);
    EXPECT_EQ(listing(folder), QStringList{"prefs"});
    EXPECT_EQ(contentsOf(path), "old");
}

// A copy's working folder carries the copied item's name, whatever its bytes: held,
// it stays; left by a killed copy, it goes with everything in it.
TEST_F(UnfinishedTest, WorkOfANameThatIsNotUtf8IsHeldAndSweptByItsBytes)
{
    const QString folder = makeDir("Work");
    const QByteArray work = QFile::encodeName(folder) + "/.shv-copy-";
    for (const QByteArray& name : {QByteArray("Lib\xFFrary"), QByteArray("Busy\xFE")}) {
        ASSERT_EQ(::mkdir((work + name).constData(), 0700), 0);
        ASSERT_EQ(::mkdir((work + name + "/Originals\xFF").constData(), 0700), 0);
        const int fd = ::open((work + name + "/Originals\xFF/photo\x80.jpg").constData(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    const Unfinished::Claim busy(FileName::decode(work + "Busy\xFE"));
    ASSERT_TRUE(busy.isClaimed());
    EXPECT_EQ(Unfinished::sweep(folder), QStringList{FileName::decode(".shv-copy-Lib\xFFrary")});
    EXPECT_EQ(FileCalls::names(folder), QStringList{FileName::decode(".shv-copy-Busy\xFE")});
}

// Work the sweep cannot remove (its folder is read-only) stays, and the log names
// that piece of work and says why.
TEST_F(UnfinishedTest, WorkThatCannotBeRemovedIsLoggedUnderItsOwnName)
{
    const struct {
        const char* file;
        const char* work;
        FileCalls::Call call;
    } cases[] = {
        {"Work/.shv-Ab12Cd", ".shv-Ab12Cd", FileCalls::Call::Unlink},
        {"Work/.shv-copy-Lib/photo.jpg", ".shv-copy-Lib", FileCalls::Call::RemoveFolder},
    };
    for (const auto& c : cases) {
        QDir(home() + "/Work").removeRecursively();
        const QString folder = makeDir("Work");
        writeFile(c.file, "stale");
        const FileCalls::Call refused = c.call;
        FileCalls::setFault([refused](FileCalls::Call call, const QString&) { return call == refused ? EROFS : 0; });
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        const QStringList swept = Unfinished::sweep(folder);
        qInstallMessageHandler(previous);
        FileCalls::setFault(nullptr);

        EXPECT_TRUE(swept.isEmpty()) << c.work;
        EXPECT_EQ(listing(folder), QStringList{c.work});
        EXPECT_EQ(warnings, QStringList{QString("Could not remove %1/%2, left unfinished by a program that ended: %3")
                                            .arg(folder, c.work, qt_error_string(EROFS))});
    }
}

// A sweep that lists the folder between a work's making and its claim never makes
// the work fail: an unnamed file has no name to be found by; a file or folder made
// under its name and swept before it was held is made again.
TEST_F(UnfinishedTest, ASweepBetweenMakingAndClaimNeverTakesALiveWritersWork)
{
    using Call = FileCalls::Call;
    const QString folder = makeDir("Work");
    const QString copied = writeFile("Source/Lib/photo.jpg", "picture");
    const struct {
        const char* what;
        Call refusedCall; // made to refuse an unnamed file, with refused
        int refused;
        bool copy; // a folder copied, else a file written
        int sweptInBetween;
    } cases[] = {
        {"an unnamed file", Call::Create, 0, false, 0},
        {"no unnamed files on the file system", Call::Create, EOPNOTSUPP, false, 1},
        {"a kernel that reads the unnamed file's flag as a folder's", Call::Create, EISDIR, false, 1},
        {"unnamed files not understood", Call::Create, EINVAL, false, 1},
        {"no /proc to name the unnamed file by", Call::LinkIn, ENOENT, false, 1},
        {"a copied folder", Call::Create, 0, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int refusals = 0;
        QStringList swept;
        // Each claim waits for a sweep, until one sweep has taken something.
        FileCalls::setFault([&](Call call, const QString&) {
            if (call == Call::Lock && swept.isEmpty())
                swept = Unfinished::sweep(folder);
            return call == c.refusedCall && refusals++ == 0 ? c.refused : 0;
        });
        const bool made = c.copy ? FolderItem(home() + "/Source/Lib").copyTo(FolderItem(folder))
                                 : AtomicFile::write(folder + "/prefs", "new");
        FileCalls::setFault({});
        EXPECT_TRUE(made);
        EXPECT_EQ(swept.size(), c.sweptInBetween);
        if (c.copy) {
            EXPECT_EQ(listing(folder), QStringList{"Lib"});
            EXPECT_EQ(contentsOf(folder + "/Lib/photo.jpg"), "picture");
        } else {
            EXPECT_EQ(listing(folder), QStringList{"prefs"});
            EXPECT_EQ(contentsOf(folder + "/prefs"), "new");
        }
        FileCalls::removeFolder(folder);
        makeDir("Work");
    }
}
