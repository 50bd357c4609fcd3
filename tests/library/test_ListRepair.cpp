// Renames, deletes and password changes cut short by a kill, and the start-up
// repair of the list folder.
#include "LibraryFixture.h"
#include "RecordedWarnings.h"
#include "core/App.h"
#include "framework/FileCalls.h"
#include "framework/FolderItem.h"
#include "framework/ResourceFork.h"
#include "library/EntryChange.h"
#include "library/LibraryEntries.h"
#include "library/LibraryRows.h"
#include "library/ListRepair.h"
#include "library/ThumbnailFile.h"
#include "locking/PasswordEntry.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <functional>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs a change in a child process that is killed at its k-th rename or unlink;
// answers whether it was (false: the change made fewer calls and ran to its end).
bool killedAt(int k, const std::function<void()>& change)
{
    const pid_t child = ::fork();
    if (child == 0) {
        int calls = 0;
        FileCalls::setWatcher([&calls, k] {
            if (++calls == k)
                ::raise(SIGKILL);
        });
        change();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

QStringList filesOf(const QString& name)
{
    return {"._" + name, "._TB_" + name + ".jpg", "LD_" + name, "TB_" + name + ".jpg", name, name + ".plist"};
}

} // namespace

class ListRepairTest : public LibraryFixture {
protected:
    QString shelvana() const { return App()->prefsFolder.posixPath(); }

    void repair() const
    {
        ListRepair::run(listFolder(), {listFolder(), shelvana(), QFileInfo(shelvana()).path()});
    }

    // A fresh list: "Old" with a password, its three companions (the thumbnail with
    // its own sidecar) and "Other" beside it.
    void makeList()
    {
        QDir(listFolder()).removeRecursively();
        for (const QString& name : listing(shelvana()))
            QDir(shelvana() + "/" + name).removeRecursively();
        QDir().mkpath(listFolder());
        entry(library("Lib"), "Old");
        entry(library("Lib2"), "Other");
        setResource("Old", PasswordEntry::recordResource, "r0");
        setResource("Old", PasswordEntry::accountResource, "a0");
        ASSERT_TRUE(ThumbnailFile::write(QImage(8, 6, QImage::Format_RGB32), listFolder() + "/TB_Old.jpg"));
        writeFile("Library/Preferences/Shelvana/SVList/LD_Old", "ld");
        writeFile("Library/Preferences/Shelvana/SVList/Old.plist", "plist");
    }

    QByteArray resource(const QString& name, int id) const
    {
        return ResourceFork(listFolder() + "/" + name).getResource("ShvK", id);
    }

    QStringList expectedList(const QString& name) const
    {
        QStringList files = filesOf(name) + QStringList{"._Other", "Other"};
        files.sort();
        return files;
    }

    // Nothing but the list folder in the program's folder: no record, nothing
    // kept aside; no working file anywhere.
    void expectTidy(const QString& what) const
    {
        EXPECT_EQ(listing(shelvana()), QStringList{"SVList"}) << qPrintable(what);
        for (const QString& name : listing(QFileInfo(shelvana()).path()))
            EXPECT_FALSE(name.startsWith(".shv-")) << qPrintable(what);
    }
};

TEST_F(ListRepairTest, EveryKillInARenameLeavesTheOldOrTheNewEntryWhole)
{
    int kills = 0;
    for (int k = 1;; ++k) {
        makeList();
        if (!killedAt(k, [this] { LibraryEntries::rename(listFolder(), "Old", "New"); }))
            break;
        ++kills;
        repair();
        const QString what = QString("killed at call %1").arg(k);
        const QString now = exists("New") ? "New" : "Old";
        EXPECT_EQ(listing(listFolder()), expectedList(now)) << qPrintable(what);
        EXPECT_TRUE(LibraryRows::isEntry(listFolder(), now)) << qPrintable(what);
        EXPECT_EQ(resource(now, PasswordEntry::recordResource), "r0") << qPrintable(what);
        expectTidy(what);
    }
    EXPECT_GE(kills, 8) << "each of four files and its sidecar moves, after the record is written";
}

TEST_F(ListRepairTest, EveryKillInADeleteLeavesTheEntryWholeOrGone)
{
    int kills = 0;
    for (int k = 1;; ++k) {
        makeList();
        if (!killedAt(k, [this] { LibraryEntries::remove(listFolder(), "Old"); }))
            break;
        ++kills;
        repair();
        const QString what = QString("killed at call %1").arg(k);
        QStringList gone{"._Other", "Other"};
        EXPECT_TRUE(listing(listFolder()) == expectedList("Old") || listing(listFolder()) == gone) << qPrintable(what);
        expectTidy(what);
    }
    EXPECT_GE(kills, 8);
}

// An add cut short leaves nothing that holds on to the new entry's name.
TEST_F(ListRepairTest, EveryKillInAnAddLeavesTheNameFree)
{
    int kills = 0;
    for (int k = 1;; ++k) {
        makeList();
        const FolderItem lib(library("Lib3"));
        if (!killedAt(k, [&] { App()->MakeAlias(lib, App()->ListFolder); }))
            break;
        ++kills;
        repair();
        const QString what = QString("killed at call %1").arg(k);
        expectTidy(what);
        EXPECT_EQ(App()->MakeAlias(lib, App()->ListFolder).name(), "Lib3") << qPrintable(what);
        EXPECT_TRUE(LibraryRows::isEntry(listFolder(), "Lib3")) << qPrintable(what);
    }
    EXPECT_GE(kills, 1);
}

TEST_F(ListRepairTest, EveryKillInAPasswordChangeLeavesTheOldOrTheNewPassword)
{
    for (int k = 1;; ++k) {
        makeList();
        if (!killedAt(k, [this] { PasswordEntry::write(App()->ListFolder.child("Old"), "r1", "a1", nullptr); }))
            break;
        repair();
        const QString what = QString("killed at call %1").arg(k);
        const QByteArray record = resource("Old", PasswordEntry::recordResource);
        const QByteArray account = resource("Old", PasswordEntry::accountResource);
        EXPECT_TRUE((record == "r0" && account == "a0") || (record == "r1" && account == "a1")) << qPrintable(what);
        EXPECT_EQ(listing(listFolder()), expectedList("Old")) << qPrintable(what);
        expectTidy(what);
    }
}

// A rename recorded but not begun whose new name another item has taken since
// goes back; one whose new names are free is finished.
TEST_F(ListRepairTest, ARecordedRenameIsFinishedOrTakenBack)
{
    const struct {
        const char* what;
        QString taker;          // an item put at the new name, "" none
        QString after;
    } cases[] = {
        {"new names free", "", "New"},
        {"new name taken", "New", "Old"},
    };
    for (const auto& c : cases) {
        makeList();
        ASSERT_TRUE(QFile::rename(listFolder() + "/TB_Old.jpg", listFolder() + "/TB_New.jpg"));
        ASSERT_TRUE(EntryChange::renaming("Old", "New").record(listFolder(), nullptr));
        if (!c.taker.isEmpty())
            writeFile("Library/Preferences/Shelvana/SVList/" + c.taker, "someone else's");
        repair();
        EXPECT_TRUE(exists("TB_" + c.after + ".jpg")) << c.what;
        EXPECT_TRUE(exists("._TB_" + c.after + ".jpg")) << c.what;
        EXPECT_TRUE(LibraryRows::isEntry(listFolder(), c.after)) << c.what;
        EXPECT_FALSE(QFileInfo::exists(EntryChange::recordPath(listFolder()))) << c.what;
    }
}

// What an older program left when a kill split its rename (the entry moved, its
// sidecar not yet) is joined only when the match is unique.
TEST_F(ListRepairTest, LeftoversOfAnOlderProgramAreJoinedOnlyWhenUnique)
{
    const auto split = [this](const QString& from, const QString& to) {
        ASSERT_TRUE(QFile::rename(listFolder() + "/" + from, listFolder() + "/" + to));
    };
    makeList();
    split("Old", "New");
    repair();
    EXPECT_EQ(listing(listFolder()), expectedList("New")) << "joined, with the companions";
    EXPECT_EQ(resource("New", PasswordEntry::recordResource), "r0");
    expectTidy("joined");

    makeList();
    split("Old", "New");
    writeFile("Library/Preferences/Shelvana/SVList/Empty", {});
    repair();
    EXPECT_FALSE(LibraryRows::isEntry(listFolder(), "New")) << "two empty files: no join";
    EXPECT_FALSE(exists("._Old")) << "the orphan sidecar is kept aside";
    EXPECT_FALSE(exists("TB_Old.jpg")) << "so are the companions of the gone entry";
    const QStringList kept = listing(shelvana()).filter("Kept Aside ");
    ASSERT_EQ(kept.size(), 1);
    QStringList keptFiles = filesOf("Old");
    keptFiles.removeAll("Old");
    keptFiles.sort();
    EXPECT_EQ(listing(shelvana() + "/" + kept.first()), keptFiles);
    EXPECT_EQ(QFile::permissions(shelvana() + "/" + kept.first()) & 0x7777, QFileDevice::Permissions(0x7700));
}

// Each step goes on from what the one before left: a name it swept, moved or joined
// is neither kept aside nor missed by the steps after, and the log tells only what
// was done.
TEST_F(ListRepairTest, EachStepSeesWhatTheOneBeforeLeft)
{
    const struct {
        const char* what;
        std::function<void()> cutShort;
        QString now;
        QString logged;
    } cases[] = {
        {"a copy swept",
         [this] { writeFile("Library/Preferences/Shelvana/SVList/.shv-copy-Lib.plist", "unfinished"); },
         "Old", "Removed " + listFolder() + "/.shv-copy-Lib.plist, left unfinished by a program that ended"},
        {"a recorded rename finished",
         [this] {
             ASSERT_TRUE(QFile::rename(listFolder() + "/TB_Old.jpg", listFolder() + "/TB_New.jpg"));
             ASSERT_TRUE(EntryChange::renaming("Old", "New").record(listFolder(), nullptr));
         },
         "New", "Finished the rename of \"Old\" cut short"},
        {"a split rename joined",
         [this] { ASSERT_TRUE(QFile::rename(listFolder() + "/Old", listFolder() + "/New")); },
         "New", "Joined the records of \"Old\" to \"New\""},
    };
    for (const auto& c : cases) {
        makeList();
        c.cutShort();
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        repair();
        qInstallMessageHandler(previous);
        EXPECT_EQ(warnings, QStringList{c.logged}) << c.what;
        EXPECT_EQ(listing(listFolder()), expectedList(c.now)) << c.what;
        expectTidy(c.what);
    }
}

TEST_F(ListRepairTest, StraysAreKeptAsideAndTheRestLeftAlone)
{
    makeList();
    writeFile("Library/Preferences/Shelvana/SVList/Gone.plist", "stray");
    writeFile("Library/Preferences/Shelvana/SVList/._Vanished", "stray sidecar");
    writeFile("Library/Preferences/Shelvana/SVList/.shv-notes.txt", "the user's");
    writeFile("Library/Preferences/Shelvana/SVList/notes.txt", "the user's");
    writeFile("Library/Preferences/Shelvana/SVList/Other.plist", "Other's");
    repair();
    QStringList left = expectedList("Old") + QStringList{".shv-notes.txt", "notes.txt", "Other.plist"};
    left.sort();
    EXPECT_EQ(listing(listFolder()), left);
    const QStringList kept = listing(shelvana()).filter("Kept Aside ");
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(listing(shelvana() + "/" + kept.first()), (QStringList{"._Vanished", "Gone.plist"}));
}

TEST_F(ListRepairTest, ADamagedRecordIsKeptAsideAndTheListRepairedWithoutIt)
{
    makeList();
    ASSERT_TRUE(QFile::rename(listFolder() + "/Old", listFolder() + "/New"));
    writeFile("Library/Preferences/Shelvana/SV Pending Change", "Shelvana pending change 1\nrename\n%ZZ\n");
    repair();
    EXPECT_EQ(listing(listFolder()), expectedList("New"));
    const QStringList kept = listing(shelvana()).filter("Kept Aside ");
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(listing(shelvana() + "/" + kept.first()), QStringList{"SV Pending Change"});
}

TEST_F(ListRepairTest, AMoveTheRepairCannotMakeIsLeft)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold for root";
    makeList();
    writeFile("Library/Preferences/Shelvana/SVList/Gone.plist", "stray");
    ::chmod(QFile::encodeName(listFolder()).constData(), 0500);
    repair();
    ::chmod(QFile::encodeName(listFolder()).constData(), 0700);
    EXPECT_TRUE(exists("Gone.plist"));
    EXPECT_TRUE(listing(shelvana()).filter("Kept Aside ").isEmpty()) << "no empty folder is left for it";
}

TEST_F(ListRepairTest, RecordsSurviveAnyName)
{
    const QString odd = QString::fromUtf8("a\nb%c é");
    for (const EntryChange& change : {EntryChange::renaming(odd, "New"), EntryChange::deleting(odd)}) {
        const auto back = EntryChange::decode(change.encode());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->kind(), change.kind());
        EXPECT_EQ(back->name(), odd);
        EXPECT_EQ(back->newName(), change.newName());
    }
    for (const QByteArray& damaged : {QByteArray(), QByteArray("Shelvana pending change 1\ndelete\n"),
                                      QByteArray("Shelvana pending change 1\nmove\na\nb\n"),
                                      QByteArray("Shelvana pending change 1\ndelete\na")})
        EXPECT_FALSE(EntryChange::decode(damaged)) << damaged.constData();
}

// An entry that takes a name inherits nothing a gone entry of that name left.
TEST_F(ListRepairTest, ANewNameStartsWithoutLeftovers)
{
    makeList();
    writeFile("Library/Preferences/Shelvana/SVList/TB_Fresh.jpg", "a gone entry's");
    writeFile("Library/Preferences/Shelvana/SVList/._Fresh", "a gone entry's sidecar");
    ASSERT_EQ(LibraryEntries::rename(listFolder(), "Other", "Fresh"), LibraryEntries::Rename::Done);
    EXPECT_TRUE(LibraryRows::isEntry(listFolder(), "Fresh"));
    EXPECT_FALSE(exists("TB_Fresh.jpg"));
    const QStringList kept = listing(shelvana()).filter("Kept Aside ");
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(listing(shelvana() + "/" + kept.first()), (QStringList{"._Fresh", "TB_Fresh.jpg"}));
}
