// Whole-file replacement.
#include "RecordedWarnings.h"
#include "TestHome.h"
#include "framework/AtomicFile.h"
#include "framework/FileCalls.h"
#include "framework/FolderItem.h"
#include "framework/Sidecar.h"

#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <sys/stat.h>

using AtomicFileTest = TestHome;

// The working file beside the target must not make a name that fits too long.
TEST_F(AtomicFileTest, EveryNameThatFitsIsWrittenAndReplacedWithNothingLeftBeside)
{
    const struct {
        const char* what;
        QString name;
    } cases[] = {
        {"short", "prefs.plist"},
        {"255 bytes", QString(255, 'x')},
        {"255 bytes in UTF-8", QString(127, QChar(0xE9)) + "x"},
    };
    for (const auto& c : cases) {
        const QString folder = makeDir(QString("Folder ") + c.what);
        const QString path = folder + "/" + c.name;
        QString error;
        EXPECT_TRUE(AtomicFile::write(path, "first", &error)) << c.what << ": " << qPrintable(error);
        EXPECT_TRUE(AtomicFile::write(path, "second", &error)) << c.what << ": " << qPrintable(error);
        EXPECT_EQ(contentsOf(path), "second") << c.what;
        EXPECT_EQ(listing(folder), QStringList{c.name}) << c.what;
    }
}

// A new file is private whatever the umask; a replaced one keeps its own mode, which
// the working file has when its bytes are flushed, so that both are on disk together.
// A replaced link is no file of the writer's: its target's mode is not taken.
TEST_F(AtomicFileTest, ANewFileIsPrivateAndAReplacedOneKeepsItsMode)
{
    const struct {
        const char* what;
        int existing; // the mode of the file replaced; -1 for none
        mode_t umask;
        uint expected;
        bool link = false; // the file replaced is a link to a file of that mode
    } cases[] = {
        {"new, umask 022", -1, 022, 0600},   {"new, umask 0", -1, 0, 0600},
        {"new, umask 077", -1, 077, 0600},   {"replacing 0644", 0644, 077, 0644},
        {"replacing 0755", 0755, 022, 0755}, {"replacing a link to a 0666 file", 0666, 022, 0600, true},
    };
    for (const auto& c : cases) {
        const QString path = home() + "/prefs";
        FileCalls::unlink(path);
        if (c.existing >= 0) {
            const QString file = writeFile(c.link ? "target" : "prefs", "old");
            FileCalls::setMode(file, uint(c.existing));
            if (c.link) {
                ASSERT_TRUE(QFile::link(file, path));
            }
        }
        uint modeAtFlush = 0;
        FileCalls::setFault([&](FileCalls::Call call, const QString&) {
            const QStringList work = listing(home()).filter(QRegularExpression("^\\.shv-"));
            if (call == FileCalls::Call::Sync && work.size() == 1)
                modeAtFlush = FileCalls::statusOf(home() + "/" + work.first()).mode & 0777;
            return 0;
        });
        const mode_t before = ::umask(c.umask);
        EXPECT_TRUE(AtomicFile::write(path, "new")) << c.what;
        ::umask(before);
        FileCalls::setFault({});
        EXPECT_EQ(FileCalls::statusOf(path).mode & 0777, c.expected) << c.what;
        EXPECT_EQ(modeAtFlush, c.expected) << c.what;
        if (c.link) {
            EXPECT_EQ(FileCalls::kindOf(path), FileCalls::Kind::File) << c.what;
            EXPECT_EQ(FileCalls::statusOf(home() + "/target").mode & 0777, uint(c.existing)) << c.what;
            EXPECT_EQ(contentsOf(home() + "/target"), "old") << c.what;
        }
    }
}

// A write that fails at any step keeps the old file and leaves no working file; the
// reason is the system's, and a watch learns it.
TEST_F(AtomicFileTest, AFailedStepKeepsTheOldFileAndTellsTheReason)
{
    using Call = FileCalls::Call;
    const struct {
        const char* what;
        Call call;
        int error;
    } cases[] = {
        {"the working file cannot be made", Call::Create, EROFS},
        {"the disk is full", Call::Write, ENOSPC},
        {"the flush fails", Call::Sync, EIO},
        {"the working file cannot take its place", Call::Rename, EACCES},
    };
    const QString folder = makeDir("Folder");
    const QString path = writeFile("Folder/prefs.plist", "old");
    for (const auto& c : cases) {
        FileCalls::setFault([&c](Call call, const QString&) { return call == c.call ? c.error : 0; });
        const FileCalls::FailureWatch watch;
        QString error;
        EXPECT_FALSE(AtomicFile::write(path, "new", &error)) << c.what;
        FileCalls::setFault({});
        const QString reason = QString::fromLocal8Bit(std::strerror(c.error));
        EXPECT_TRUE(error.endsWith(reason)) << c.what << ": " << qPrintable(error);
        EXPECT_TRUE(error.contains(path)) << c.what << ", the file is named: " << qPrintable(error);
        EXPECT_EQ(watch.error(), c.error) << c.what;
        EXPECT_EQ(watch.reason(), reason) << c.what;
        EXPECT_EQ(contentsOf(path), "old") << c.what;
        EXPECT_EQ(listing(folder), QStringList{"prefs.plist"}) << c.what;
    }
}

// A taken name for the working file is passed over; a folder that answers every name
// as taken is given up on, with the system's reason, and the old file stays.
TEST_F(AtomicFileTest, TakenWorkingNamesArePassedOverAndNotWithoutEnd)
{
    const struct {
        const char* what;
        int taken; // names found taken before one is free
        bool written;
    } cases[] = {
        {"three names taken", 3, true},
        {"every name taken", std::numeric_limits<int>::max(), false},
    };
    const QString folder = makeDir("Folder");
    for (const auto& c : cases) {
        const QString path = writeFile("Folder/prefs.plist", "old");
        int tried = 0;
        FileCalls::setFault([&](FileCalls::Call call, const QString&) {
            return call == FileCalls::Call::LinkIn && tried++ < c.taken ? EEXIST : 0;
        });
        QString error;
        EXPECT_EQ(AtomicFile::write(path, "new", &error), c.written) << c.what;
        FileCalls::setFault({});
        EXPECT_EQ(contentsOf(path), QByteArray(c.written ? "new" : "old")) << c.what;
        EXPECT_EQ(listing(folder), QStringList{"prefs.plist"}) << c.what;
        if (!c.written) {
            EXPECT_EQ(error,
                      "could not write " + path + ": " + folder + ": " + QString::fromLocal8Bit(std::strerror(EEXIST)))
                << c.what;
        }
    }
}

// A failed write leaves its reason in the log once: also when the caller asks for no
// reason, and not again from a caller that is handed it.
TEST_F(AtomicFileTest, AFailedWriteIsLoggedOnce)
{
    const QString path = writeFile("Folder/prefs.plist", "old");
    QString error;
    const struct {
        const char* what;
        std::function<bool()> write;
    } cases[] = {
        {"the reason asked for", [&] { return AtomicFile::write(path, "new", &error); }},
        {"no reason asked for", [&] { return AtomicFile::write(path, "new"); }},
        {"a file's Mac information", [&] { return Sidecar::write(path, AppleDouble(), &error); }},
        {"a folder item's contents", [&] { return FolderItem(path).writeAll("new"); }},
    };
    const QString reason = QString::fromLocal8Bit(std::strerror(ENOSPC));
    for (const auto& c : cases) {
        FileCalls::setFault(
            [](FileCalls::Call call, const QString&) { return call == FileCalls::Call::Write ? ENOSPC : 0; });
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        EXPECT_FALSE(c.write()) << c.what;
        qInstallMessageHandler(previous);
        FileCalls::setFault({});
        EXPECT_EQ(warnings.filter(reason).size(), 1) << c.what << ": " << qPrintable(warnings.join('\n'));
    }
}

// Watches nest, each keeping the first failure after its start; none is kept once
// the watch is gone.
TEST_F(AtomicFileTest, AWatchKeepsTheFirstFailureSinceItsStart)
{
    const QString missing = home() + "/Missing/file";
    const FileCalls::FailureWatch outer;
    EXPECT_FALSE(FileCalls::unlink(missing));
    {
        const FileCalls::FailureWatch inner;
        EXPECT_EQ(inner.error(), 0);
        EXPECT_FALSE(FileCalls::makeFolder(writeFile("File", "x") + "/Sub", 0700));
        EXPECT_EQ(inner.error(), ENOTDIR);
    }
    EXPECT_EQ(outer.error(), ENOENT);
    const FileCalls::FailureWatch later;
    EXPECT_EQ(later.error(), 0);
    EXPECT_EQ(later.reason(), "");
}

// Once the new file has taken its place the write has happened: a flush of the
// folder that fails after the rename is logged, and the write succeeds.
TEST_F(AtomicFileTest, AFolderFlushThatFailsAfterTheRenameIsOnlyLogged)
{
    const QString path = writeFile("Folder/prefs.plist", "old");
    const struct {
        const char* what;
        std::function<bool(QString*)> write;
    } cases[] = {
        {"a write", [&](QString* error) { return AtomicFile::write(path, "new", error); }},
        {"a staged write put in place",
         [&](QString* error) {
             std::optional<AtomicFile::Staged> staged = AtomicFile::stage(path, "new", std::nullopt, error);
             return staged && staged->place(error);
         }},
    };
    const QString reason = QString::fromLocal8Bit(std::strerror(EIO));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AtomicFile::write(path, "old");
        FileCalls::setFault(
            [](FileCalls::Call call, const QString&) { return call == FileCalls::Call::SyncFolder ? EIO : 0; });
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        QString error;
        EXPECT_TRUE(c.write(&error)) << qPrintable(error);
        qInstallMessageHandler(previous);
        FileCalls::setFault({});
        EXPECT_EQ(contentsOf(path), "new");
        EXPECT_EQ(warnings.filter(reason).size(), 1) << qPrintable(warnings.join('\n'));
    }
}
