// A write that fails in an operation on the list changes nothing of the user's and
// is told, with the operation, the library and the system's reason.
#include "LibraryFixture.h"
#include "QtPrinters.h"
#include "StubBundles.h"
#include "WarningAnswers.h"

#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "framework/FileCalls.h"
#include "library/LibraryRows.h"
#include "locking/PasswordEntry.h"
#include "locking/PasswordSaver.h"
#include "mainwindow/ListBox3.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPointer>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/stat.h>

namespace {

using Call = FileCalls::Call;
// The seven calls the fault seam can fail; the read-only and permission faults fail all of them.
const QList<Call> everyCall = {Call::Create, Call::Write,      Call::Sync,    Call::Rename,
                               Call::Unlink, Call::MakeFolder, Call::MakeLink};
// The create, write, sync and rename calls of a file write; an operation that writes this way is
// stopped by a fault in any one of them.
const QList<Call> atomicWrite = {Call::Create, Call::Write, Call::Sync, Call::Rename};

// Every item under a folder with what would tell a change: its inode, mode and
// bytes (a link's target), one "path: state" line each, sorted.
QStringList snapshot(const QString& folder)
{
    QStringList items;
    // Hidden and System bring in the "._" sidecars and links as well, NoDotAndDotDot leaves out
    // each folder's own entries, and Subdirectories walks the whole tree.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // This is a prefix match, so a sibling such as ".cache-old" is skipped too.
        if (path.startsWith(folder + "/.cache"))
            continue; // what the program keeps for itself
        // lstat, not stat, so a link is recorded as itself, with its own inode and mode, and not
        // as the file it points to.
        struct stat info {};
        ::lstat(QFile::encodeName(path).constData(), &info);
        // The inode catches a file replaced by one with the same bytes. The mode is in octal, so a
        // plain file with permissions 644 reads "100644".
        QString state = QString::number(info.st_ino) + u' ' + QString::number(info.st_mode, 8);
        QFile file(path);
        // Only a regular file that opens gets a hash; one that cannot be read keeps just its inode
        // and mode.
        if (S_ISREG(info.st_mode) && file.open(QIODevice::ReadOnly))
            state += u' ' + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        else if (S_ISLNK(info.st_mode))
            state += u' ' + QFile::symLinkTarget(path);
        // The path is kept relative to the folder, with its leading slash, so the lines do not
        // depend on where home is.
        items << path.mid(folder.size()) + ": " + state;
    }
    // Sorted so that the comparison does not depend on the order of iteration.
    items.sort();
    return items;
}

// Each test starts with a list holding "Trip 2009", which has a thumbnail and a password entry. It
// also has two library folders that are not in the list, and a picture to offer as a new
// thumbnail.
class FailedWritesTest : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        MainModule::supressTipEmptyFolder = true;
        entry(library("Trip 2009"), "Trip 2009");
        writeJpeg(listFolder() + "/TB_Trip 2009.jpg", {300, 285});
        // The password entry exists from the start, so saving and removing a password have
        // something to act on, and the row starts locked until unlockTrip.
        PasswordEntry::write(App()->ListFolder.child("Trip 2009"), "02record", "0003534000009", nullptr);
        library("New Trip");
        library("Moved");
        writeJpeg(makeDir("Pictures") + "/picture.jpg", {400, 300});
        refresh("Trip 2009", true);
    }
    void TearDown() override
    {
        // Cleared before the fixture's own teardown, so that teardown's file calls succeed and no
        // later test inherits the fault.
        FileCalls::setFault({});
        LibraryFixture::TearDown();
    }

    // Looked up again at each use, as a rebuilt list can move the row.
    int tripRow() const { return rowNamed("Trip 2009"); }
    // The row as its password leaves it once typed.
    void unlockTrip() { window->LibraryList()->setCell(tripRow(), LibraryRows::LockedCell, "false"); }

    // Acts like an edit in place: the old name goes where RenameItem reads it, the name cell takes
    // the new text, then RenameItem runs on that row. The default gives a new name; "TRIP 2009"
    // changes only the letter case.
    void rename(const QString& newName = "Trip 2010")
    {
        const int row = tripRow();
        window->SaveLibraryName = "Trip 2009";
        window->LibraryList()->setCell(row, LibraryRows::NameCell, newName);
        window->RenameItem(row);
    }
    void savePassword()
    {
        // Held by a QPointer because the saver is expected to delete itself when done; the wait
        // below ends once the pointer has gone null.
        QPointer<PasswordSaver> saver = new PasswordSaver;
        saver->theLib = App()->ListFolder.child("Trip 2009");
        saver->pw = "02other";
        saver->accnt = "0003534000009";
        saver->keychainUntouched = true;
        saver->Run();
        EXPECT_TRUE(waitUntil([&saver] { return saver.isNull(); }));
    }
    void removePassword()
    {
        // Selected first, since deletePassword takes no row and acts on the selection.
        window->LibraryList()->setListIndex(tripRow());
        window->deletePassword();
    }
};

// For every fault and every operation making a call that fault can fail, there must be exactly one
// message naming the operation, the entry and the system's reason. Both the disk under home and
// the name column must be as they were.
TEST_F(FailedWritesTest, EveryOperationIsToldAndChangesNothing)
{
    // Operations run in this order. Delete also lists Unlink because it removes the entry's files;
    // create only makes a folder; deleting a thumbnail only unlinks. A fault therefore passes over
    // any operation that makes none of the calls it fails. The two renames cover a new name and a
    // change of letter case alone.
    const struct {
        const char* operation;
        const char* name;
        QList<Call> calls; // the calls whose failure stops it
        std::function<void()> run;
    } operations[] = {
        {"delete", "Trip 2009", atomicWrite + QList<Call>{Call::Unlink}, [this] { window->DeleteLibrary(tripRow()); }},
        {"rename", "Trip 2009", atomicWrite, [this] { rename(); }},
        {"rename", "Trip 2009", atomicWrite, [this] { rename("TRIP 2009"); }},
        {"add", "New Trip", atomicWrite, [this] { window->AddItem(FolderItem(home() + "/Libraries/New Trip"), true); }},
        {"add", "New Trip", atomicWrite,
         [this] { App()->OpenDocuments(QList<FolderItem>{FolderItem(home() + "/Libraries/New Trip")}); }},
        {"create",
         "Fresh",
         {Call::MakeFolder},
         [this] { window->makeNewLibrary(FolderItem(home() + "/Libraries/Fresh"), true, false); }},
        {"relink", "Trip 2009", atomicWrite,
         [this] {
             // Relink points the entry at "Moved"; a failure must leave it leading to "Trip 2009".
             window->relinkLibrary(App()->ListFolder.child("Trip 2009"), FolderItem(home() + "/Libraries/Moved"));
         }},
        {"change the thumbnail of", "Trip 2009", atomicWrite,
         [this] { window->setThumbnail(tripRow(), FolderItem(home() + "/Pictures/picture.jpg")); }},
        {"delete the thumbnail of", "Trip 2009", {Call::Unlink}, [this] { window->deleteThumbnail(tripRow(), true); }},
        {"save the password of", "Trip 2009", atomicWrite, [this] { savePassword(); }},
        {"remove the password of", "Trip 2009", atomicWrite, [this] { removePassword(); }},
    };
    // Copied into the fault lambda; its prefix decides which paths a fault limited to the list
    // folder may fail.
    const QString list = listFolder();
    // Each fault gives an errno, the calls it fails, and whether only paths inside the list folder
    // fail. "No space" fails no rename or unlink. EIO is split in two: writing fails anywhere,
    // while renames and unlinks fail only in the list folder.
    const struct {
        const char* what;
        int error;
        QList<Call> calls;
        bool inListFolderOnly;
    } faults[] = {
        {"no space", ENOSPC, {Call::Create, Call::Write, Call::Sync, Call::MakeFolder, Call::MakeLink}, false},
        {"read-only", EROFS, everyCall, false},
        {"permission", EACCES, everyCall, false},
        {"I/O error on writing", EIO, {Call::Write, Call::Sync}, false},
        {"I/O error on names in the list folder", EIO, {Call::Rename, Call::Unlink}, true},
    };
    // Taken once: every case must bring the disk back to exactly this. A case that left a change
    // also fails every case after it.
    const QStringList before = snapshot(home());
    const QStringList rows = cells(LibraryRows::NameCell);
    for (const auto& fault : faults) {
        // && binds tighter than ?:, so the errno is returned only when both tests hold. With the
        // last fault, a Rename of list + "/Trip 2009" returns EIO, while a Rename elsewhere
        // returns 0.
        FileCalls::setFault([&fault, list](Call call, const QString& path) {
            const bool inList = path.startsWith(list + u'/');
            return fault.calls.contains(call) && (inList || !fault.inListFolderOnly) ? fault.error : 0;
        });
        for (const auto& op : operations) {
            // Skips the pairs where the fault fails none of the operation's calls. For example,
            // "no space" skips deleting the thumbnail, which only unlinks, and "I/O error on
            // writing" skips create, which only makes a folder.
            if (std::none_of(op.calls.begin(), op.calls.end(), [&](Call c) { return fault.calls.contains(c); }))
                continue;
            SCOPED_TRACE(std::string(fault.what) + ", " + op.operation + " " + op.name);
            // Made fresh in each case, so messages holds this case's warnings alone.
            WarningAnswers answers;
            // Unlocked again before each operation, so a row locked by its password does not stop
            // the operation before it reaches its writes.
            unlockTrip();
            op.run();
            // The result is not checked: if no message comes, the comparison below fails and shows
            // the empty text.
            waitUntil([&] { return !answers.messages.isEmpty(); });
            // For ENOSPC and delete this reads: could not delete "Trip 2009": No space left on
            // device. strerror's text is in the locale's encoding, hence fromLocal8Bit.
            const QString expected = QStringLiteral("Shelvana could not %1 \"%2\": %3.")
                                         .arg(op.operation, op.name,
                                              QString::fromLocal8Bit(std::strerror(fault.error)));
            EXPECT_EQ(answers.messages.join('\n').toStdString(), expected.toStdString());
            // Compared as joined strings so that a failure prints both listings line by line.
            EXPECT_EQ(snapshot(home()).join('\n').toStdString(), before.join('\n').toStdString());
            EXPECT_EQ(cells(LibraryRows::NameCell), rows) << "the list shows what is on disk";
        }
    }
}

// Also when the entry's own rename fails after its companions have taken the new
// name: they take the old one back, and the row shows it.
TEST_F(FailedWritesTest, ARenameThatFailsSaysWhyNotThatTheNameIsInvalid)
{
    // Compared exactly in the fault, so with entryAlone only the entry's own rename fails and its
    // companions rename normally.
    const QString entryPath = listFolder() + "/Trip 2009";
    const struct {
        const char* what;
        const char* newName;
        bool entryAlone; // only the entry's own rename fails
    } cases[] = {
        {"another name", "Trip 2010", false},
        {"letter case only", "TRIP 2009", false},
        {"letter case only, the entry last", "TRIP 2009", true},
    };
    const QStringList before = snapshot(home());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaced in each case and takes c by reference. With entryAlone, a rename of entryPath
        // returns EIO, while "TB_Trip 2009.jpg" renames.
        FileCalls::setFault([&](Call call, const QString& path) {
            return call == Call::Rename && (!c.entryAlone || path == entryPath) ? EIO : 0;
        });
        WarningAnswers answers;
        // Hidden first, so a hidden status afterwards proves the failure put up no name warning.
        window->WarningST()->hide();
        unlockTrip();
        rename(c.newName);
        EXPECT_TRUE(window->WarningST()->isHidden()) << "no \"Invalid Library Name.\"";
        EXPECT_EQ(answers.messages, QStringList{"Shelvana could not rename \"Trip 2009\": Input/output error."});
        EXPECT_EQ(cells(LibraryRows::NameCell), QStringList{"Trip 2009"});
        // Cleared before the disk is compared and before the next case sets its own fault.
        FileCalls::setFault({});
        // A rename keeps the inode, so companions that took the new name and then the old one back
        // compare equal to before.
        EXPECT_EQ(snapshot(home()).join('\n').toStdString(), before.join('\n').toStdString());
    }
}

// A new library whose folder was made but could not be added leaves no folder behind.
TEST_F(FailedWritesTest, ANewLibraryThatCannotBeAddedTakesItsFolderAway)
{
    // Only Write fails, so the folder is made but its entry cannot be written.
    FileCalls::setFault([](Call call, const QString&) { return call == Call::Write ? ENOSPC : 0; });
    WarningAnswers answers;
    // makeNewLibrary reports the failure by returning false.
    EXPECT_FALSE(window->makeNewLibrary(FolderItem(home() + "/Libraries/Fresh"), true, false));
    EXPECT_EQ(answers.messages, QStringList{"Shelvana could not add \"Fresh\": No space left on device."});
    // The folder it made has to be gone again.
    EXPECT_FALSE(QFileInfo::exists(home() + "/Libraries/Fresh"));
}

} // namespace
