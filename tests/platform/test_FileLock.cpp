// The lock that keeps writers of one file apart.
#include "TestDir.h"
#include "TestHome.h"
#include "framework/FileName.h"
#include "platform/FileLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether another holder could take the lock of path now.
bool isFree(const QString& path)
{
    // O_CREAT makes the lock file if none is there. flock locks belong to each open file
    // description, so this second open conflicts with a FileLock held in this same process.
    const int fd = ::open(QFile::encodeName(FileLock::lockPathFor(path)).constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                          0600);
    if (fd < 0)
        return false;
    // LOCK_NB answers at once instead of waiting, and the close releases a lock taken here.
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return taken;
}

// The runtime folder and the temporary folder, where the locks are kept, are the test's own.
class FileLockTest : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        // The old values are kept so that TearDown can put them back for later tests.
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        m_oldTemporary = qgetenv("TMPDIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        // TMPDIR sets what QDir::tempPath answers, which the test without a runtime folder relies
        // on.
        qputenv("TMPDIR", QFile::encodeName(m_temporary.path()));
    }
    void TearDown() override
    {
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
        qputenv("TMPDIR", m_oldTemporary);
        TestHome::TearDown();
    }
    QString runtime() const { return m_runtime.path(); }

private:
    TestDir m_runtime;
    TestDir m_temporary;
    QByteArray m_oldRuntime, m_oldTemporary;
};

} // namespace

TEST_F(FileLockTest, HeldUntilReleasedAndNothingIsLeftBesideTheFile)
{
    const QString path = writeFile("Prefs/Trip.plist", "x");
    {
        FileLock lock(path);
        ASSERT_TRUE(lock.isHeld());
        EXPECT_FALSE(isFree(path));
        EXPECT_TRUE(isFree(home() + "/Prefs/Other.plist")) << "another file's lock is apart";
        // The lock file lives in the runtime folder, so the folder beside the file holds only the
        // file itself.
        EXPECT_EQ(listing(home() + "/Prefs"), QStringList{"Trip.plist"});
    }
    EXPECT_TRUE(isFree(path));
    EXPECT_TRUE(FileLock::lockPathFor(path).startsWith(runtime() + "/shelvana-locks/"));
    // 0x0077 masks the group and other bits of Qt's permission flags, and none of them may be set.
    EXPECT_EQ(int(QFileInfo(runtime() + "/shelvana-locks").permissions()) & 0x0077, 0) << "only the user enters";
}

TEST_F(FileLockTest, EverySpellingOfAPathNamesTheSameLock)
{
    const QString path = writeFile("Prefs/Trip.plist", "x");
    makeDir("Other");
    ASSERT_TRUE(QFile::link(home() + "/Prefs", home() + "/Linked"));
    // Spellings that resolve to one existing file share a lock. A file not made yet, another
    // folder, or another letter case gets another lock. The relative spelling resolves against the
    // current folder.
    const struct {
        const char* what;
        QString path;
        bool same;
    } cases[] = {
        {"through ..", home() + "/Other/../Prefs/Trip.plist", true},
        {"through .", home() + "/Prefs/./Trip.plist", true},
        {"doubled slash", home() + "/Prefs//Trip.plist", true},
        {"through a linked folder", home() + "/Linked/Trip.plist", true},
        {"relative", QDir::current().relativeFilePath(path), true},
        {"a file not made yet", home() + "/Prefs/New.plist", false},
        {"another folder", home() + "/Other/Trip.plist", false},
        {"other letter case", home() + "/Prefs/trip.plist", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileLock::lockPathFor(c.path) == FileLock::lockPathFor(path), c.same) << c.what;
}

TEST_F(FileLockTest, WithoutARuntimeFolderAPrivateTemporaryFolderServes)
{
    // With no runtime folder, the lock path falls to a folder for this user under the temporary
    // folder, which TMPDIR makes the test's own.
    qunsetenv("XDG_RUNTIME_DIR");
    const QString lockPath = FileLock::lockPathFor(writeFile("Prefs/Trip.plist", "x"));
    EXPECT_TRUE(lockPath.startsWith(QDir::tempPath() + "/shelvana-locks-" + QString::number(::getuid()) + "/"))
        << qPrintable(lockPath);
    EXPECT_TRUE(FileLock(home() + "/Prefs/Trip.plist").isHeld());
}

// A lock folder others can enter could be filled with their files: no lock is
// had, and a writer refuses rather than write unguarded.
TEST_F(FileLockTest, ALockFolderOpenToOthersIsRefused)
{
    const QString folder = runtime() + "/shelvana-locks";
    // The folder is made before any lock is asked for, so each case's permissions apply to it.
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        const char* what;
        QFile::Permissions permissions;
    } cases[] = {
        {"others may enter",
         QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther},
        {"the group may write",
         QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::WriteGroup | QFile::ExeGroup},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(QFile::setPermissions(folder, c.permissions));
        // A null lock path means no lock can be had, and FileLock then holds nothing.
        EXPECT_EQ(FileLock::lockPathFor(home() + "/Trip.plist"), QString()) << c.what;
        EXPECT_FALSE(FileLock(home() + "/Trip.plist").isHeld()) << c.what;
    }
}

// A lock names a file by its bytes: two names that differ only in bytes that are
// not UTF-8 are two files, and a linked folder of such a name leads to the same lock.
TEST_F(FileLockTest, EveryByteOfANameCounts)
{
    // \xFF is not UTF-8. FileName::encode and decode carry such bytes through a QString unchanged,
    // and the cases rely on that.
    const QByteArray folder = FileName::encode(home()) + "/Lib\xFFrary";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    ASSERT_EQ(::symlink(folder.constData(), (FileName::encode(home()) + "/Linked\xFE").constData()), 0);
    const QString path = FileName::decode(folder + "/Trip.plist");
    // "?" and the bytes of U+FFFD are what a lossy conversion could turn \xFF into; each must
    // still name another lock.
    const struct {
        const char* what;
        QByteArray path;
        bool same;
    } cases[] = {
        {"through the linked folder", "/Linked\xFE/Trip.plist", true},
        {"another byte", "/Lib\xFErary/Trip.plist", false},
        {"its '?' twin", "/Lib?rary/Trip.plist", false},
        {"the replacement character", "/Lib\xEF\xBF\xBDrary/Trip.plist", false},
    };
    for (const auto& c : cases) {
        const QString other = FileName::decode(FileName::encode(home()) + c.path);
        EXPECT_EQ(FileLock::lockPathFor(other) == FileLock::lockPathFor(path), c.same) << c.what;
    }
    FileLock lock(path);
    ASSERT_TRUE(lock.isHeld());
    EXPECT_FALSE(isFree(path));
    // The lock of a name one byte apart stays free while this one is held.
    EXPECT_TRUE(isFree(FileName::decode(FileName::encode(home()) + "/Lib\xFErary/Trip.plist")));
}
