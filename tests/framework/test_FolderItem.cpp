/*
 * Tests FolderItem, which keeps an item's Finder info and resource fork in a "._" sidecar beside
 * it, for naming, listing, streams and changes. Every test works inside the private home that
 * TestHome provides, and makes its folders through the fixture's folder helper. Copy, move, rename
 * and remove must carry the sidecar with the item, and listings must hide it. Case tables run
 * under SCOPED_TRACE, so a failure names its case. Tests that count warnings install recordWarning
 * around the calls and put the previous handler back before checking.
 */
#include "RecordedWarnings.h"
#include "TestHome.h"
#include "framework/BinaryStream.h"
#include "framework/FileName.h"
#include "framework/FolderItem.h"
#include "framework/ResourceFork.h"
#include "framework/RuntimeException.h"
#include "framework/TextInputStream.h"
#include "framework/TextOutputStream.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Helpers are const or static, so each test gets a fresh home from TestHome and shares no state
// with other tests.
class FolderItemTest : public TestHome {
protected:
    FolderItem folder(const QString& relative) const { return FolderItem(makeDir(relative)); }

    // A file with a resource and Finder info, so that its sidecar exists.
    FolderItem fileWithSidecar(const FolderItem& in, const QString& name) const
    {
        // child only names the item. The writeAll below creates it, and setting a type and adding
        // a resource both write the sidecar.
        FolderItem f = in.child(name);
        EXPECT_TRUE(f.writeAll("data"));
        EXPECT_TRUE(f.setMacType("JPEG"));
        EXPECT_TRUE(f.createResourceFork()->addResource("pw", "ShvK", 1500));
        return f;
    }
    // The owner, group and other bits of an item's mode.
    static QFile::Permissions mode(const FolderItem& f)
    {
        // The mask drops Qt's User bits (0x0700), which depend on who runs the test, so the result
        // reflects only the mode on disk.
        return QFile::permissions(f.posixPath()) & QFile::Permissions(0x7077);
    }
    static bool sidecarExists(const FolderItem& f)
    {
        // Checks the sidecar by its path on disk, because listings and FolderItem calls hide it.
        return QFileInfo::exists(f.parent().posixPath() + "/._" + f.name());
    }
};

TEST_F(FolderItemTest, NilAnswersAndThrows)
{
    // A default-constructed item is nil. It answers isNil but throws on calls that need a path.
    FolderItem nil;
    EXPECT_TRUE(nil.isNil());
    EXPECT_THROW(nil.exists(), NilObjectException);
    EXPECT_THROW(nil.child("x"), NilObjectException);
    // The root has no parent, so its parent is nil rather than the root again.
    EXPECT_TRUE(FolderItem("/").parent().isNil());
}

TEST_F(FolderItemTest, ChildNamesNeverLeaveTheFolder)
{
    const FolderItem list = folder("SVList");
    // Separators, "." and "..", an empty name and an embedded NUL all yield a nil child, so no
    // child can point outside the folder.
    for (const QString& bad : {QString("/"), QString("a/b"), QString(".."), QString("."), QString(""), QString("../x"),
                               QString("x") + QChar(0)}) {
        EXPECT_TRUE(list.child(bad).isNil()) << bad.toStdString();
    }
    // A name that only starts with dots is a normal child.
    EXPECT_EQ(list.child("..a").parent(), list);
    FolderItem f = fileWithSidecar(list, "Trip");
    // Rename refuses names that would move the item, and a refused rename leaves the item where it
    // was.
    EXPECT_FALSE(f.rename("../Trip"));
    EXPECT_FALSE(f.rename("a/b"));
    EXPECT_TRUE(f.exists());
    EXPECT_EQ(f.parent(), list);
}

TEST_F(FolderItemTest, PathsAndNames)
{
    const FolderItem f = folder("Fun & Games [1]");
    EXPECT_EQ(f.name(), "Fun & Games [1]");
    EXPECT_EQ(f.posixPath(), home() + "/Fun & Games [1]");
    EXPECT_TRUE(f.urlPath().startsWith("file:///"));
    EXPECT_TRUE(f.urlPath().endsWith("/Fun%20%26%20Games%20%5B1%5D/"));
    // Single quotes wrap the path, and each embedded quote becomes '\'' so the shell rejoins it.
    // For example, it's becomes 'it'\''s'.
    EXPECT_EQ(FolderItem(home() + "/it's").shellPath(), "'" + home() + "/it'\\''s'");
    // The path is normalised: "a/.." cancels out and the trailing slash goes, leaving home()/b.
    EXPECT_EQ(FolderItem(home() + "/a/../b/").posixPath(), home() + "/b");
}

TEST_F(FolderItemTest, ListingHidesSidecarsButCountsHiddenItems)
{
    const FolderItem list = folder("SVList");
    fileWithSidecar(list, "Trip");
    list.child(".DS_Store").writeAll("");
    ASSERT_TRUE(QFileInfo::exists(list.posixPath() + "/._Trip"));
    // The sidecar "._Trip" is hidden, but the dot-file counts, so the count is 2, not 3.
    EXPECT_EQ(list.count(), 2);
    // item is 1-based and in name order, so ".DS_Store" comes before "Trip". Index 0 and count+1
    // give nil, as the next lines check.
    EXPECT_EQ(list.item(1).name(), ".DS_Store");
    EXPECT_EQ(list.item(2).name(), "Trip");
    EXPECT_TRUE(list.item(0).isNil());
    EXPECT_TRUE(list.item(3).isNil());
}

TEST_F(FolderItemTest, FinderInfoAndAliasFlag)
{
    FolderItem f = folder("SVList").child("Trip");
    // Finder info can't be set on an item that doesn't exist yet.
    EXPECT_FALSE(f.setFinderFlags(0x8000)) << "no item to describe";
    ASSERT_TRUE(f.createEmptyFile());
    EXPECT_EQ(f.macType(), "");
    EXPECT_FALSE(f.isAlias());
    ASSERT_TRUE(f.setMacType("fdrp"));
    ASSERT_TRUE(f.setMacCreator("MACS"));
    ASSERT_TRUE(f.setFinderFlags(f.finderFlags() | 0x8000));
    EXPECT_EQ(f.macType(), "fdrp");
    EXPECT_EQ(f.macCreator(), "MACS");
    EXPECT_TRUE(f.isAlias());
    // Writing Finder info leaves the item's mode at owner read and write only.
    EXPECT_EQ(mode(f), QFile::ReadOwner | QFile::WriteOwner);

    FolderItem link(home() + "/link");
    ASSERT_TRUE(QFile::link(home() + "/SVList", link.posixPath()));
    // A symbolic link counts as an alias even though its Finder flags were never set.
    EXPECT_TRUE(link.isAlias());
}

TEST_F(FolderItemTest, ResourceForkKeepsFinderInfoAndSurvivesDamage)
{
    FolderItem f = folder("SVList").child("Trip");
    // No sidecar yet, so there is no fork to open.
    EXPECT_EQ(f.openResourceFork(), nullptr);
    auto fork = f.createResourceFork();
    ASSERT_NE(fork, nullptr);
    EXPECT_TRUE(f.exists()) << "making the fork makes the file";
    ASSERT_TRUE(f.setFinderFlags(0x8000));
    ASSERT_TRUE(fork->addResource("rec", "ShvK", 1502, "Info List Row Data"));
    EXPECT_EQ(f.finderFlags(), 0x8000) << "a fork write keeps the Finder info";
    auto reopened = f.openResourceFork();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->getResource("ShvK", 1502), "rec");
    EXPECT_EQ(reopened->resourceName("ShvK", 1502), "Info List Row Data");
    // A resource that was never added reads as an empty string rather than throwing.
    EXPECT_EQ(reopened->getResource("ShvK", 1501), "");

    const QString sidecar = f.parent().posixPath() + "/._Trip";
    // An empty sidecar and a short one of bytes that aren't a valid sidecar must both read as no
    // Finder info and no fork. createResourceFork then starts a fresh sidecar that holds nothing
    // from before.
    for (const QByteArray& damage : {QByteArray(), QByteArray("\x00\x05\x16\x07garbage", 11)}) {
        QFile(sidecar).remove();
        QFile out(sidecar);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(damage);
        out.close();
        EXPECT_EQ(f.finderFlags(), 0);
        EXPECT_EQ(f.openResourceFork(), nullptr);
        auto fresh = f.createResourceFork();
        ASSERT_NE(fresh, nullptr);
        EXPECT_FALSE(fresh->hasResource("ShvK", 1502));
        ASSERT_TRUE(fresh->addResource("x", "alis", 0));
        EXPECT_EQ(f.openResourceFork()->getResource("alis", 0), "x");
    }
}

// A sidecar name held by something that is no file reads as no Finder info, is
// reported once, and is never written over: a change fails and says why.
TEST_F(FolderItemTest, SidecarsThatAreNoFilesAreReadAsNothingAndNeverReplaced)
{
    const struct {
        const char* what;
        std::function<bool(const QByteArray&)> make;
        const char* because;
    } cases[] = {
        {"FIFO", [](const QByteArray& path) { return ::mkfifo(path, 0600) == 0; }, "FIFO"},
        {"link to /dev/zero", [](const QByteArray& path) { return ::symlink("/dev/zero", path) == 0; },
         "symbolic link"},
        {"folder", [](const QByteArray& path) { return ::mkdir(path, 0700) == 0; }, "folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, such as "list-symbolic-link", so every case starts with
        // an empty sidecar slot.
        FolderItem f = folder(QString("list-%1").arg(c.because).replace(' ', '-')).child("Trip");
        ASSERT_TRUE(f.writeAll({}));
        const QByteArray sidecar = QFile::encodeName(f.parent().posixPath() + "/._Trip");
        ASSERT_TRUE(c.make(sidecar));
        // lstat doesn't follow the link, so inode and mode before and after show whether the
        // sidecar entry itself was replaced.
        struct stat before {};
        ::lstat(sidecar, &before);

        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        EXPECT_EQ(f.finderFlags(), 0);
        EXPECT_EQ(f.macType(), "");
        EXPECT_EQ(f.openResourceFork(), nullptr);
        EXPECT_FALSE(f.setMacType("JPEG"));
        // lastError must name what the sidecar entry is, using the same word that names the case.
        EXPECT_TRUE(f.lastError().contains(QLatin1String(c.because))) << qPrintable(f.lastError());
        EXPECT_EQ(f.createResourceFork(), nullptr);
        qInstallMessageHandler(previous);

        // Six calls touch the unusable sidecar, yet exactly one warning names its path.
        EXPECT_EQ(warnings.filter(QString::fromUtf8(sidecar)).size(), 1) << qPrintable(warnings.join('\n'));
        struct stat after {};
        ASSERT_EQ(::lstat(sidecar, &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
}

TEST_F(FolderItemTest, CopyMoveRenameDeleteCarryTheSidecar)
{
    const FolderItem list = folder("SVList");
    const FolderItem other = folder("Other");
    FolderItem f = fileWithSidecar(list, "Trip");

    ASSERT_TRUE(f.copyTo(other));
    const FolderItem copy = other.child("Trip");
    EXPECT_EQ(copy.readAll(100), QByteArray("data"));
    EXPECT_EQ(copy.macType(), "JPEG");
    EXPECT_EQ(copy.openResourceFork()->getResource("ShvK", 1500), "pw");
    // copyTo fails when the target folder already holds an item of that name.
    EXPECT_FALSE(f.copyTo(other)) << "never overwrites";

    ASSERT_TRUE(f.rename("Trip 2"));
    EXPECT_EQ(f.name(), "Trip 2");
    EXPECT_TRUE(sidecarExists(f));
    EXPECT_FALSE(QFileInfo::exists(list.posixPath() + "/._Trip"));
    // Renaming an item to its own name succeeds.
    EXPECT_FALSE(f.rename("Trip 2") == false);
    EXPECT_FALSE(copy.parent().child("Trip").isNil());

    ASSERT_TRUE(f.moveTo(folder("Moved")));
    const FolderItem moved = FolderItem(home() + "/Moved/Trip 2");
    EXPECT_EQ(moved.macType(), "JPEG");
    // After the move, the old folder has no sidecar for the moved name.
    EXPECT_FALSE(sidecarExists(list.child("Trip 2")));

    ASSERT_TRUE(moved.remove());
    EXPECT_FALSE(moved.exists());
    // remove takes the sidecar with the item.
    EXPECT_FALSE(sidecarExists(moved));
}

// Two holders of one item's fork: each change starts from the fork on disk, so
// neither writes back a stale copy over the other's change.
TEST_F(FolderItemTest, TwoForksOnOneItemKeepEachOthersChanges)
{
    const FolderItem f = folder("SVList").child("Trip");
    const auto first = f.createResourceFork();
    const auto second = f.openResourceFork();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(first->addResource("password", "ShvK", 1500));
    ASSERT_TRUE(second->addResource("row", "ShvK", 1502));
    // The first fork added this after the second was opened, so the second sees it only if each
    // call reads the fork from disk.
    EXPECT_TRUE(second->hasResource("ShvK", 1500));
    // Removes a resource that only the other holder added, which again needs a fresh read.
    ASSERT_TRUE(first->removeResource("ShvK", 1502));
    ASSERT_TRUE(second->addResource("alias", "alis", 0));

    const auto reopened = f.openResourceFork();
    EXPECT_EQ(reopened->getResource("ShvK", 1500), "password");
    EXPECT_FALSE(reopened->hasResource("ShvK", 1502));
    EXPECT_EQ(reopened->getResource("alis", 0), "alias");
}

// A sidecar whose item was deleted by another program ("._Trip" without "Trip")
// holds an old password record and the alias flag: a new "Trip" starts without them.
TEST_F(FolderItemTest, ANewItemNeverInheritsALeftoverSidecar)
{
    const FolderItem list = folder("SVList");
    const FolderItem source = folder("Source").child("Trip");
    ASSERT_TRUE(source.writeAll("plain"));
    const struct {
        const char* what;
        std::function<bool(FolderItem&)> make;
    } cases[] = {
        {"empty file", [](FolderItem& f) { return f.createEmptyFile(); }},
        {"folder", [](FolderItem& f) { return f.createAsFolder(); }},
        {"text file", [](FolderItem& f) { return f.createTextFile() != nullptr; }},
        {"fork made first", [](FolderItem& f) { return f.createResourceFork() != nullptr; }},
        {"copy", [&](FolderItem&) { return source.copyTo(list); }},
        {"rename",
         [&](FolderItem&) {
             // Brings a "Trip" into existence by renaming another item onto the leftover sidecar's
             // name.
             FolderItem other = list.child("Other");
             return other.writeAll("x") && other.rename("Trip");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FolderItem trip = fileWithSidecar(list, "Trip");
        ASSERT_TRUE(trip.setFinderFlags(0x8000));
        // Deletes only the item, so its sidecar, with the resource and flag 0x8000, remains for
        // the case to meet.
        ASSERT_TRUE(QFile::remove(trip.posixPath())); // the item alone goes, as another program deletes it
        ASSERT_TRUE(c.make(trip));
        EXPECT_EQ(trip.finderFlags(), 0);
        EXPECT_EQ(trip.macType(), "");
        const auto fork = trip.openResourceFork();
        // Either way of making the item may leave no fork, or a fork that lacks the old resource.
        EXPECT_TRUE(!fork || !fork->hasResource("ShvK", 1500));
        // Removes the item and its sidecar, so the next case starts from the same empty folder.
        ASSERT_TRUE(trip.remove());
    }
}

TEST_F(FolderItemTest, SidecarNamesNeverBecomeItems)
{
    const FolderItem list = folder("SVList");
    FolderItem trip = fileWithSidecar(list, "Trip");
    // A "._" name is reserved for sidecars, so no create, rename or copy may produce one.
    EXPECT_FALSE(list.child("._Other").createEmptyFile());
    EXPECT_FALSE(list.child("._Other").createAsFolder());
    EXPECT_FALSE(trip.rename("._Other"));
    EXPECT_FALSE(trip.copyTo(list.child("._Copy")));
    // Only "Trip" is listed, so none of the refused calls left an item behind.
    EXPECT_EQ(list.count(), 1);
}

TEST_F(FolderItemTest, FolderCopyTakesContentsAndRemoveTakesAll)
{
    const FolderItem lib = folder("Library");
    fileWithSidecar(lib, "AlbumData.xml");
    folder("Library/Originals/2009");
    ASSERT_TRUE(lib.copyTo(FolderItem(home() + "/Copy")));
    const FolderItem copy(home() + "/Copy");
    // The copy holds "AlbumData.xml" and "Originals". The copied sidecar stays hidden, so the
    // count is 2.
    EXPECT_EQ(copy.count(), 2);
    EXPECT_EQ(copy.child("AlbumData.xml").macType(), "JPEG");
    EXPECT_TRUE(copy.child("Originals").child("2009").isDirectory());
    // Removing the copy takes the whole tree and leaves the source untouched.
    ASSERT_TRUE(copy.remove());
    EXPECT_FALSE(copy.exists());
    EXPECT_TRUE(lib.child("AlbumData.xml").exists());
}

// A file-size limit makes the write fail part way, whoever runs the test.
TEST_F(FolderItemTest, FailedWriteLeavesTheOldFileWhole)
{
    const FolderItem f = folder("Shelvana").child("SV Prefs");
    ASSERT_TRUE(f.writeAll("old settings"));
    // Saves the size limit and the SIGXFSZ handler so that both are restored before any check
    // runs.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 4096 bytes is far below the 100000 the two writes try, so both must fail part way. A size
    // limit binds any user, unlike permission bits.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = f.writeAll(QByteArray(100000, 'x'));
    auto out = f.createTextFile();
    out->write(QString(100000, u'y'));
    // The text stream reports the failed write when it closes.
    const bool closed = out->close();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_FALSE(closed);
    EXPECT_EQ(f.readAll(100), QByteArray("old settings"));
    // The one item left is "SV Prefs" itself, so no staged copy remains beside it.
    EXPECT_EQ(f.parent().count(), 1) << "no temporary file is left behind";
}

TEST_F(FolderItemTest, CreatedFoldersAndFilesArePrivate)
{
    FolderItem dir(home() + "/Shelvana");
    ASSERT_TRUE(dir.createAsFolder());
    // Creating a folder that already exists fails.
    EXPECT_FALSE(dir.createAsFolder());
    EXPECT_EQ(mode(dir), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(dir.child("SV Log").createEmptyFile());
    EXPECT_EQ(mode(dir.child("SV Log")), QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(FolderItemTest, TextStreamsHonourCarriageReturns)
{
    const FolderItem f = folder("t").child("SV Prefs");
    // The default line end is a carriage return, so "one" ends in "\r", and after setDelimiter the
    // empty writeLine adds only "\n".
    auto out = f.createTextFile();
    out->writeLine("one");
    out->write("two");
    out->setDelimiter("\n");
    out->writeLine("");
    ASSERT_TRUE(out->close());
    EXPECT_EQ(f.readAll(100), QByteArray("one\rtwo\n"));

    // The input mixes CR, LF and CRLF. "d\r\re" yields "d", an empty line and "e".
    f.writeAll("a\rb\nc\r\nd\r\re");
    auto in = f.openAsTextFile(100);
    QStringList lines;
    while (!in->eof())
        lines << in->readLine();
    EXPECT_EQ(lines, QStringList({"a", "b", "c", "d", "", "e"}));

    auto more = f.appendToTextFile();
    more->write("+");
    ASSERT_TRUE(more->close());
    // Appending keeps the bytes as they were, line ends included, and adds at the end.
    EXPECT_EQ(f.openAsTextFile(100)->readAll(), "a\rb\nc\r\nd\r\re+");
    // A missing file gives a null stream, not a stream that is at end.
    EXPECT_EQ(f.parent().child("missing").openAsTextFile(100), nullptr);
}

TEST_F(FolderItemTest, BinaryStreamReadsBigEndianAndWritesWhole)
{
    const FolderItem f = folder("b").child("bin");
    auto out = f.createBinaryFile();
    out->writeUInt32(0x00051607);
    out->writeUInt16(2);
    ASSERT_TRUE(out->close());
    // The stream opened with false refuses writes, as the IOException below shows.
    auto in = f.openAsBinaryFile(false, 100);
    EXPECT_EQ(in->readUInt32(), 0x00051607u);
    EXPECT_EQ(in->readUInt16(), 2);
    // Only six bytes were written, so a seventh read throws rather than returning zero.
    EXPECT_THROW(in->readUInt8(), OutOfBoundsException);
    EXPECT_THROW(in->write("x"), IOException);
}

TEST_F(FolderItemTest, LockFlagIsTheOwnersWriteBit)
{
    const FolderItem file(writeFile("Prefs.plist", "x"));
    ASSERT_FALSE(file.isLocked());
    // Locking clears the owner's write bit, and unlocking sets it again.
    ASSERT_TRUE(file.setLocked(true));
    EXPECT_TRUE(file.isLocked());
    EXPECT_FALSE(QFileInfo(file.posixPath()).permissions() & QFileDevice::WriteOwner);
    ASSERT_TRUE(file.setLocked(false));
    EXPECT_FALSE(file.isLocked());
    // Locking fails on a missing item.
    EXPECT_FALSE(FolderItem(home() + "/missing").setLocked(true));
}

// Every call on an item goes by the bytes of its name: one that is not UTF-8 is
// found, judged and changed like any other.
TEST_F(FolderItemTest, StateTimesLockCopyAndRemovalGoByTheNamesBytes)
{
    const struct {
        const char* what;
        QByteArray name;
    } cases[] = {
        {"UTF-8", "Library"},
        {"a byte that is not UTF-8", "Lib\xFFrary"},
        {"two such bytes", "Bad\xFF\xFEName"},
    };
    // FileName::encode turns the name back into its bytes, so stat sees the same bytes that
    // FolderItem used.
    const auto statOf = [](const QString& path, struct stat* info) {
        return ::stat(FileName::encode(path).constData(), info) == 0;
    };
    const QDateTime when(QDate(2009, 6, 1), QTime(12, 30));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // decode turns raw bytes, including ones that aren't UTF-8, into a QString that encode
        // maps back to the same bytes.
        const FolderItem lib = FolderItem(home()).child(FileName::decode(c.name));
        ASSERT_TRUE(lib.createAsFolder());
        ASSERT_TRUE(fileWithSidecar(lib, FileName::decode("Album\x80"
                                                          "Data"))
                        .exists());
        struct stat info {};
        ASSERT_TRUE(statOf(lib.posixPath(), &info));

        EXPECT_TRUE(lib.isReadable());
        EXPECT_TRUE(lib.isWriteable());
        EXPECT_FALSE(lib.isLocked());
        EXPECT_FALSE(lib.isVolume());
        // The modification date matches the seconds of stat's mtime.
        EXPECT_EQ(lib.modificationDate().toSecsSinceEpoch(), info.st_mtim.tv_sec);
        EXPECT_TRUE(lib.creationDate().isValid());
        ASSERT_TRUE(lib.setModificationDate(when));
        EXPECT_EQ(lib.modificationDate(), when);

        ASSERT_TRUE(lib.setLocked(true));
        EXPECT_TRUE(lib.isLocked());
        ASSERT_TRUE(statOf(lib.posixPath(), &info));
        EXPECT_EQ(info.st_mode & S_IWUSR, 0u);
        ASSERT_TRUE(lib.setLocked(false));
        EXPECT_FALSE(lib.isLocked());

        // The copy's name is also built from bytes, so it keeps the odd bytes of the case.
        const FolderItem copy = FolderItem(home()).child(FileName::decode("Copy of " + c.name));
        ASSERT_TRUE(lib.copyTo(copy));
        EXPECT_EQ(copy.child(FileName::decode("Album\x80"
                                              "Data"))
                      .macType(),
                  "JPEG");
        ASSERT_TRUE(lib.remove());
        EXPECT_FALSE(statOf(lib.posixPath(), &info));
        // stat fails with ENOENT, which shows the item is gone and not merely unreadable.
        EXPECT_EQ(errno, ENOENT);
        EXPECT_TRUE(copy.remove());
    }
    // After all cases the home is empty, so no item or sidecar is left under any name.
    EXPECT_TRUE(listing(home()).isEmpty()) << qPrintable(listing(home()).join(", "));
}

} // namespace
