// Renames, deletes and password changes cut short by a kill, and the start-up
// repair of the list folder.
#include "KilledAt.h"
#include "LibraryFixture.h"
#include "MemoryKeychain.h"
#include "NoFreeDescriptor.h"
#include "QtPrinters.h"
#include "RecordedWarnings.h"
#include "core/App.h"
#include "core/PrefsFile.h"
#include "framework/AtomicFile.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/FolderItem.h"
#include "framework/ResourceFork.h"
#include "library/EntryChange.h"
#include "library/LibraryEntries.h"
#include "library/LibraryRows.h"
#include "library/ListRepair.h"
#include "library/ThumbnailFile.h"
#include "locking/KeychainRemovals.h"
#include "locking/PasswordEntry.h"
#include "mainwindow/ListBox3.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList filesOf(const QString& name)
{
    return {"._" + name, "._TB_" + name + ".jpg", "LD_" + name, "TB_" + name + ".jpg", name, name + ".plist"};
}

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// Removes what a folder holds by the names' bytes, which QDir would miss for a name
// that is not UTF-8.
void empty(const QString& folder)
{
    for (const QString& name : FileCalls::names(folder)) {
        const QString path = folder + "/" + name;
        if (FileCalls::kindOf(path) == FileCalls::Kind::Folder) {
            empty(path);
            ::rmdir(FileName::encode(path).constData());
        } else {
            FileCalls::unlink(path);
        }
    }
}

// An entry beside a twin, and the name it is given in a rename.
struct Names {
    const char* what;
    QString name;
    QString twin;
    QString newName;
};

// A name of bytes that are not UTF-8 beside the name the older program wrote for it.
const QString badName = FileName::decode("Bad\xFF\xFEName");
const QString badTwin = "Bad??Name";

const Names everyKind[] = {
    {"plain names", "Old", "Other", "New"},
    {"bad bytes beside their '?' twin", badName, badTwin, FileName::decode("New\xFF")},
};

} // namespace

class ListRepairTest : public LibraryFixture {
protected:
    void TearDown() override
    {
        empty(shelvana());
        LibraryFixture::TearDown();
    }

    QString shelvana() const { return App()->prefsFolder.posixPath(); }

    void repair() const
    {
        ListRepair::run(FileCalls::ListingAhead(listFolder()),
                        {listFolder(), shelvana(), QFileInfo(shelvana()).path()});
    }

    // A fresh list: the entry (by default "Old") with a password and its three
    // companions (the thumbnail with its own sidecar), and its twin ("Other") beside
    // it with a thumbnail.
    void makeList(const QString& name = "Old", const QString& twin = "Other")
    {
        empty(shelvana());
        QDir().mkpath(listFolder());
        m_twin = twin;
        entry(library("Lib"), name);
        entry(library("Lib2"), twin);
        setResource(name, PasswordEntry::recordResource, "r0");
        setResource(name, PasswordEntry::accountResource, "a0");
        thumbnail(name, QSize(8, 6));
        thumbnail(twin, QSize(6, 8));
        put("LD_" + name, "ld");
        put(name + ".plist", "plist");
    }

    // The entry's thumbnail with its sidecar, written under a plain name and given the
    // entry's by its bytes.
    void thumbnail(const QString& entryName, QSize size) const
    {
        ASSERT_TRUE(ThumbnailFile::write(QImage(size, QImage::Format_RGB32), listFolder() + "/thumbnail.jpg"));
        move("thumbnail.jpg", "TB_" + entryName + ".jpg");
        move("._thumbnail.jpg", "._TB_" + entryName + ".jpg");
    }

    // A file of the list folder, written by its name's bytes.
    void put(const QString& name, const QByteArray& data) const
    {
        const int fd = ::open(FileName::encode(listFolder() + "/" + name).constData(), O_CREAT | O_TRUNC | O_WRONLY,
                              0600);
        ASSERT_GE(fd, 0) << qPrintable(FileName::shown(name));
        EXPECT_EQ(::write(fd, data.constData(), size_t(data.size())), data.size());
        ::close(fd);
    }

    bool isThere(const QString& name) const
    {
        return FileCalls::kindOf(listFolder() + "/" + name) != FileCalls::Kind::Missing;
    }

    void move(const QString& from, const QString& to) const
    {
        ASSERT_TRUE(FileCalls::rename(listFolder() + "/" + from, listFolder() + "/" + to)) << qPrintable(from);
    }

    QStringList listed() const { return FileCalls::names(listFolder()); }

    QByteArray resource(const QString& name, int id) const
    {
        return ResourceFork(listFolder() + "/" + name).getResource("ShvK", id);
    }

    QStringList twinFiles() const
    {
        return sorted({"._" + m_twin, "._TB_" + m_twin + ".jpg", m_twin, "TB_" + m_twin + ".jpg"});
    }

    // The identity of each file of the list folder but the entry's.
    QList<std::optional<FileCalls::Identity>> twinIdentities() const
    {
        QList<std::optional<FileCalls::Identity>> identities;
        for (const QString& name : twinFiles())
            identities << FileCalls::identityOf(listFolder() + "/" + name);
        return identities;
    }

    QStringList expectedList(const QString& name) const { return sorted(filesOf(name) + twinFiles()); }

    QStringList keptAside() const
    {
        const QStringList kept = listing(shelvana()).filter("Kept Aside ");
        return kept.size() == 1 ? FileCalls::names(shelvana() + "/" + kept.first()) : QStringList{};
    }

    QString m_twin;

    // "SV Prefs" naming the entry as the selected one and as the library registered at quit.
    void writePrefs(const QString& name) const
    {
        QStringList lines = PrefsFile::splitLines({});
        lines[4] = name;
        lines[46] = listFolder() + "/" + name;
        ASSERT_TRUE(AtomicFile::write(shelvana() + "/SV Prefs", PrefsFile::joinLines(lines)));
    }

    // What the lines of "SV Prefs" that name an entry hold: the selected one, the
    // one registered at quit.
    QStringList ties() const
    {
        const QStringList lines = PrefsFile::splitLines(contentsOf(shelvana() + "/SV Prefs"));
        return {lines[4], lines[46]};
    }
    QStringList tiesOf(const QString& name) const { return {name, listFolder() + "/" + name}; }

    // Nothing but the list folder (and the settings) in the program's folder: no
    // record, nothing kept aside; no working file anywhere.
    void expectTidy(const QString& what) const
    {
        QStringList left = listing(shelvana());
        left.removeAll("SV Prefs");
        EXPECT_EQ(left, QStringList{"SVList"}) << qPrintable(what);
        for (const QString& name : listing(QFileInfo(shelvana()).path()))
            EXPECT_FALSE(name.startsWith(".shv-")) << qPrintable(what);
    }
};

// The twin keeps its files (the same files: their inodes), and nothing of a live
// entry is kept aside; also when the new name differs from the old only in case. The
// lines of "SV Prefs" that name the entry name it under the name it has (a name that
// is no UTF-8 cannot stand in that file).
TEST_F(ListRepairTest, EveryKillInARenameLeavesTheOldOrTheNewEntryWhole)
{
    QList<Names> renames(std::begin(everyKind), std::end(everyKind));
    renames.append({"letter case only", "Old", "Other", "OLD"});
    for (const Names& n : renames) {
        const bool tied = n.name != badName;
        int kills = 0;
        for (int k = 1;; ++k) {
            makeList(n.name, n.twin);
            if (tied)
                writePrefs(n.name);
            const auto twin = twinIdentities();
            if (!killedAt(k, [&] { LibraryEntries::rename(listFolder(), n.name, n.newName); }))
                break;
            ++kills;
            repair();
            const QString what = QString("%1, killed at call %2").arg(n.what).arg(k);
            const QString now = isThere(n.newName) ? n.newName : n.name;
            EXPECT_EQ(listed(), expectedList(now)) << qPrintable(what);
            EXPECT_TRUE(LibraryRows::isEntry(listFolder(), now)) << qPrintable(what);
            EXPECT_EQ(resource(now, PasswordEntry::recordResource), "r0") << qPrintable(what);
            EXPECT_EQ(twinIdentities(), twin) << qPrintable(what);
            if (tied) {
                EXPECT_EQ(ties(), tiesOf(now)) << qPrintable(what);
            }
            expectTidy(what);
        }
        EXPECT_GE(kills, 8) << "each of four files and its sidecar moves, after the record is written";
    }
}

// The entry's keychain copy is kept for removal from before the change is recorded:
// a start after any kill that leaves the entry gone removes the copy, and one that
// leaves it whole keeps it.
TEST_F(ListRepairTest, EveryKillInADeleteLeavesTheEntryWholeOrGone)
{
    MemoryKeychain keychain;
    Keychain::setInstance(&keychain);
    const auto restore = qScopeGuard([] { Keychain::setInstance(nullptr); });
    for (const Names& n : everyKind) {
        int kills = 0;
        for (int k = 1;; ++k) {
            makeList(n.name, n.twin);
            keychain.addPassword(PasswordEntry::keychainService, "a0", "abc123");
            const bool tied = n.name != badName;
            if (tied)
                writePrefs(n.name);
            const auto twin = twinIdentities();
            if (!killedAt(k, [&] { LibraryEntries::remove(listFolder(), n.name); }))
                break;
            ++kills;
            repair();
            const QString what = QString("%1, killed at call %2").arg(n.what).arg(k);
            const bool gone = listed() == twinFiles();
            EXPECT_TRUE(listed() == expectedList(n.name) || gone) << qPrintable(what);
            EXPECT_EQ(twinIdentities(), twin) << qPrintable(what);
            if (tied) {
                EXPECT_EQ(ties(), gone ? QStringList({"", ""}) : tiesOf(n.name)) << qPrintable(what);
            }
            if (gone) {
                EXPECT_EQ(KeychainRemovals::accounts(listFolder()), QStringList{"a0"}) << qPrintable(what);
            }
            PasswordEntry::retryKeychainRemovals(listFolder(), gone ? QSet<QString>() : QSet<QString>{"a0"});
            EXPECT_EQ(keychain.copy(PasswordEntry::keychainService, "a0").has_value(), !gone) << qPrintable(what);
            expectTidy(what);
        }
        EXPECT_GE(kills, 9) << n.what << ": the removal is kept, then each file and its sidecar goes";
    }
}

// Remove Password keeps the copy's removal before the entry's resources go: a start
// after any kill removes the copy when the entry has no password left, and keeps it
// when the entry still has it.
TEST_F(ListRepairTest, EveryKillInARemovePasswordKeepsTheCopyOrItsRemoval)
{
    MemoryKeychain keychain;
    Keychain::setInstance(&keychain);
    const auto restore = qScopeGuard([] { Keychain::setInstance(nullptr); });
    int kills = 0;
    for (int k = 1;; ++k) {
        makeList();
        keychain.addPassword(PasswordEntry::keychainService, "a0", "abc123");
        refresh("Old");
        ListWindow()->LibraryList()->setCell(rowNamed("Old"), LibraryRows::LockedCell, "false");
        if (!killedAt(k, [&] { ListWindow()->deletePassword(); }))
            break;
        ++kills;
        repair();
        const QString what = QString("killed at call %1").arg(k);
        const bool removed = resource("Old", PasswordEntry::accountResource).isEmpty();
        EXPECT_EQ(removed, resource("Old", PasswordEntry::recordResource).isEmpty()) << qPrintable(what);
        if (removed) {
            EXPECT_EQ(KeychainRemovals::accounts(listFolder()), QStringList{"a0"}) << qPrintable(what);
        }
        PasswordEntry::retryKeychainRemovals(listFolder(), removed ? QSet<QString>() : QSet<QString>{"a0"});
        EXPECT_EQ(keychain.copy(PasswordEntry::keychainService, "a0").has_value(), !removed) << qPrintable(what);
        expectTidy(what);
    }
    EXPECT_GE(kills, 2) << "the removal is kept, then the resources go";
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
    for (const Names& n : everyKind) {
        for (int k = 1;; ++k) {
            makeList(n.name, n.twin);
            if (!killedAt(k, [&] { PasswordEntry::write(App()->ListFolder.child(n.name), "r1", "a1", nullptr); }))
                break;
            repair();
            const QString what = QString("%1, killed at call %2").arg(n.what).arg(k);
            const QByteArray record = resource(n.name, PasswordEntry::recordResource);
            const QByteArray account = resource(n.name, PasswordEntry::accountResource);
            EXPECT_TRUE((record == "r0" && account == "a0") || (record == "r1" && account == "a1")) << qPrintable(what);
            EXPECT_EQ(listed(), expectedList(n.name)) << qPrintable(what);
            expectTidy(what);
        }
    }
}

// A rename recorded but not begun whose new name another item has taken since
// goes back; one whose new names are free is finished.
TEST_F(ListRepairTest, ARecordedRenameIsFinishedOrTakenBack)
{
    const struct {
        const char* what;
        QString taker; // an item put at the new name, "" none
        QString after;
    } cases[] = {
        {"new names free", "", "New"},
        {"new name taken", "New", "Old"},
    };
    for (const auto& c : cases) {
        makeList();
        ASSERT_TRUE(EntryChange::renaming(listFolder(), "Old", "New").record(listFolder(), nullptr));
        move("TB_Old.jpg", "TB_New.jpg");
        if (!c.taker.isEmpty())
            writeFile("Library/Preferences/Shelvana/SVList/" + c.taker, "someone else's");
        repair();
        EXPECT_TRUE(exists("TB_" + c.after + ".jpg")) << c.what;
        EXPECT_TRUE(exists("._TB_" + c.after + ".jpg")) << c.what;
        EXPECT_TRUE(LibraryRows::isEntry(listFolder(), c.after)) << c.what;
        EXPECT_FALSE(QFileInfo::exists(EntryChange::recordPath(listFolder()))) << c.what;
    }
}

// A record the system had no room to open (the limit on open files reached) is no
// damaged record: it stays, and the next repair takes the change it holds.
TEST_F(ListRepairTest, ARecordTheSystemHadNoRoomToOpenIsTakenNextTime)
{
    makeList();
    ASSERT_TRUE(EntryChange::renaming(listFolder(), "Old", "New").record(listFolder(), nullptr));
    move("TB_Old.jpg", "TB_New.jpg");
    {
        const NoFreeDescriptor full;
        repair();
    }
    EXPECT_TRUE(QFileInfo::exists(EntryChange::recordPath(listFolder())));
    EXPECT_TRUE(listing(shelvana()).filter("Kept Aside ").isEmpty());
    repair();
    EXPECT_TRUE(LibraryRows::isEntry(listFolder(), "New"));
    EXPECT_TRUE(exists("TB_New.jpg"));
    EXPECT_FALSE(QFileInfo::exists(EntryChange::recordPath(listFolder())));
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
    EXPECT_EQ(listed(), expectedList("New")) << "joined, with the companions";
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
        {"a copy swept", [this] { writeFile("Library/Preferences/Shelvana/SVList/.shv-copy-Lib.plist", "unfinished"); },
         "Old", "Removed " + listFolder() + "/.shv-copy-Lib.plist, left unfinished by a program that ended"},
        {"a recorded rename finished",
         [this] {
             ASSERT_TRUE(EntryChange::renaming(listFolder(), "Old", "New").record(listFolder(), nullptr));
             move("TB_Old.jpg", "TB_New.jpg");
         },
         "New", "Finished the rename of \"Old\" cut short"},
        {"a split rename joined", [this] { ASSERT_TRUE(QFile::rename(listFolder() + "/Old", listFolder() + "/New")); },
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
        EXPECT_EQ(listed(), expectedList(c.now)) << c.what;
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
    EXPECT_EQ(listed(), left);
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
    EXPECT_EQ(listed(), expectedList("New"));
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

// A record holds each name by its bytes, and the identity of each file that was
// there when the change was noted.
TEST_F(ListRepairTest, RecordsHoldNamesByTheirBytes)
{
    const QByteArray names[] = {"Bad\xFF\xFEName", "\x80", "Bad\xC3\xBF", "Bad??Name", "a\nb%c \xC3\xA9"};
    makeList();
    for (const QByteArray& bytes : names) {
        const QString name = FileName::decode(bytes);
        for (const EntryChange& change :
             {EntryChange::renaming(listFolder(), "Old", name), EntryChange::renaming(listFolder(), name, "Old"),
              EntryChange::deleting(listFolder(), name)}) {
            const QByteArray record = change.encode();
            const auto back = EntryChange::decode(record);
            ASSERT_TRUE(back) << record.constData();
            EXPECT_EQ(back->kind(), change.kind());
            EXPECT_EQ(FileName::encode(back->name()), FileName::encode(change.name()));
            EXPECT_EQ(FileName::encode(back->newName()), FileName::encode(change.newName()));
            EXPECT_EQ(back->steps(), change.steps()) << record.constData();
        }
    }
    const QList<EntryChange::Step> steps = EntryChange::renaming(listFolder(), "Old", "New").steps();
    EXPECT_EQ(steps[1].name, "._LD_Old");
    EXPECT_TRUE(steps[1].identity == std::nullopt) << "the LD_ file has no sidecar";
    EXPECT_EQ(steps.last().name, "._Old");
    EXPECT_EQ(steps.last().identity, FileCalls::identityOf(listFolder() + "/._Old"));
    const auto recordOf = [this](const char* bytes) {
        return EntryChange::deleting(listFolder(), FileName::decode(bytes)).encode();
    };
    EXPECT_NE(recordOf("Bad\xFF"), recordOf("Bad\xC3\xBF")) << "the byte and the character are two names";
    EXPECT_NE(recordOf("Bad\xFF\xFEName"), recordOf("Bad??Name"));
}

// Only a record as this program or the older one wrote it is read, and only names
// of one item of the list folder.
TEST_F(ListRepairTest, ARecordNotWrittenSoIsDamaged)
{
    // A delete of "a" whose first file line is given, in the form of the program before
    // this one (no birth times) or of this one.
    const auto deleteOfA = [](const QByteArray& firstLine, const QByteArray& heading = "Shelvana pending change 2") {
        QByteArray record = heading + "\ndelete\na\n" + firstLine + "\n";
        for (const char* file : {"._a", "LD_a", "._LD_a", "TB_a.jpg", "._TB_a.jpg", "a.plist", "._a.plist"})
            record += QByteArray(file) + " -\n";
        return record;
    };
    const auto withBirth = [&](const QByteArray& firstLine) {
        return deleteOfA(firstLine, "Shelvana pending change 3");
    };
    ASSERT_TRUE(EntryChange::decode(deleteOfA("a 2049 12")));
    ASSERT_TRUE(EntryChange::decode(deleteOfA("a -")));
    for (const char* line : {"a 2049 12 1797215612000000001", "a 2049 12 -", "a -"})
        ASSERT_TRUE(EntryChange::decode(withBirth(line))) << line;
    EXPECT_EQ(EntryChange::decode(withBirth("a 2049 12 1797215612000000001"))->steps().first().identity,
              (FileCalls::Identity{2049, 12, 1797215612000000001}));
    EXPECT_EQ(EntryChange::decode(deleteOfA("a 2049 12"))->steps().first().identity, (FileCalls::Identity{2049, 12, -1}))
        << "no birth time known";
    const QByteArray damaged[] = {
        {},
        "Shelvana pending change 1\ndelete\n",
        "Shelvana pending change 1\nmove\na\nb\n",
        "Shelvana pending change 1\ndelete\na",
        "Shelvana pending change 1\nrename\na\n",
        "Shelvana pending change 1\ndelete\n%61\n",
        "Shelvana pending change 1\ndelete\n..\n",
        "Shelvana pending change 1\ndelete\na%2Fb\n",
        "Shelvana pending change 1\ndelete\na%00\n",
        "Shelvana pending change 1\ndelete\nBad%3F%3FName\n",
        "Shelvana pending change 2\ndelete\na\n",
        deleteOfA("b -"),
        deleteOfA("a 02049 12"),
        deleteOfA("a 2049"),
        deleteOfA("a 2049 12 7"),
        deleteOfA("a +2049 12"),
        deleteOfA("a 18446744073709551616 12"),
        withBirth("a 2049 12"),
        withBirth("a 2049 12 +5"),
        withBirth("a 2049 12 05"),
        withBirth("a 2049 12 -5"),
        withBirth("a 2049 12 9223372036854775808"),
        withBirth("a 2049 12 5 6"),
    };
    for (const QByteArray& record : damaged)
        EXPECT_FALSE(EntryChange::decode(record)) << record.constData();
}

// A record naming two entries that are both there (stale, or made by hand) changes
// neither: it is kept aside.
TEST_F(ListRepairTest, ARecordNamingTwoEntriesChangesNeither)
{
    for (const Names& n : everyKind) {
        const QByteArray oldForm = "Shelvana pending change 1\nrename\n" + FileName::encode(n.name).toPercentEncoding()
                                 + "\n" + FileName::encode(n.twin).toPercentEncoding() + "\n";
        for (const bool noted : {true, false}) {
            makeList(n.name, n.twin);
            put("TB_" + n.twin + ".jpg.new", {});
            const QStringList before = listed();
            QList<std::optional<FileCalls::Identity>> identities;
            for (const QString& name : before)
                identities << FileCalls::identityOf(listFolder() + "/" + name);
            const EntryChange change = EntryChange::renaming(listFolder(), n.name, n.twin);
            ASSERT_TRUE(noted ? change.record(listFolder(), nullptr)
                              : AtomicFile::write(EntryChange::recordPath(listFolder()), oldForm, nullptr));
            repair();
            const QString what = QString("%1, %2").arg(n.what, noted ? "noted" : "of an older program");
            EXPECT_EQ(listed(), before) << qPrintable(what);
            for (qsizetype i = 0; i < before.size(); ++i)
                EXPECT_EQ(FileCalls::identityOf(listFolder() + "/" + before[i]), identities[i]) << qPrintable(what);
            EXPECT_EQ(keptAside(), QStringList{"SV Pending Change"}) << qPrintable(what);
        }
    }
}

// A change notes its files before its first step: a file found at a step's place
// that is not the one noted is left, and a name the change did not make is never
// moved back.
TEST_F(ListRepairTest, OnlyTheFilesTheChangeNotedAreTaken)
{
    const struct {
        const char* what;
        std::function<void()> cutShort;
        QStringList after; // the entry's files
    } cases[] = {
        {"a delete whose entry was made again",
         [this] {
             ASSERT_TRUE(EntryChange::deleting(listFolder(), "Old").record(listFolder(), nullptr));
             ASSERT_TRUE(FolderItem(listFolder() + "/Old").copyTo(FolderItem(listFolder() + "/Old copy")));
             move("Old copy", "Old");
             move("._Old copy", "._Old");
         },
         filesOf("Old")},
        {"a rename that finds a thumbnail it did not make under the new name",
         [this] {
             FileCalls::unlink(listFolder() + "/TB_Old.jpg");
             FileCalls::unlink(listFolder() + "/._TB_Old.jpg");
             ASSERT_TRUE(EntryChange::renaming(listFolder(), "Old", "New").record(listFolder(), nullptr));
             move("Old.plist", "New.plist");
             put("TB_New.jpg", "someone else's");
         },
         {"._Old", "LD_Old", "Old", "Old.plist"}},
    };
    for (const auto& c : cases) {
        makeList();
        c.cutShort();
        repair();
        EXPECT_EQ(listed(), sorted(c.after + twinFiles())) << c.what;
        EXPECT_EQ(resource("Old", PasswordEntry::recordResource), "r0") << c.what;
        EXPECT_FALSE(QFileInfo::exists(EntryChange::recordPath(listFolder()))) << c.what;
    }
}

// A record of the older program noted no files: it takes only what no entry owns,
// so a delete never takes an entry that is there, and a rename whose entry has not
// moved is taken back. One whose names may have lost bytes is kept aside.
TEST_F(ListRepairTest, ARecordOfAnOlderProgramTakesOnlyWhatNoEntryOwns)
{
    const auto recordOf = [this](const QByteArray& lines) {
        ASSERT_TRUE(
            AtomicFile::write(EntryChange::recordPath(listFolder()), "Shelvana pending change 1\n" + lines, nullptr));
    };
    const struct {
        const char* what;
        QString name;
        QString twin;
        std::function<void()> cutShort;
        QString now; // the entry's name after the repair, "" none
        bool keptAside;
    } cases[] = {
        {"a delete that lost the bad bytes", badName, badTwin, [&] { recordOf("delete\nBad%3F%3FName\n"); }, badName,
         true},
        {"a delete whose entry is there", "Old", "Other", [&] { recordOf("delete\nOld\n"); }, "Old", false},
        {"a delete whose entry has gone", "Old", "Other",
         [&] {
             recordOf("delete\nOld\n");
             FileCalls::unlink(listFolder() + "/Old");
         },
         "", false},
        {"a rename whose entry has moved", "Old", "Other",
         [&] {
             recordOf("rename\nOld\nNew\n");
             for (const QString name : {"LD_Old", "._TB_Old.jpg", "TB_Old.jpg", "Old.plist", "Old"})
                 move(name, QString(name).replace("Old", "New"));
         },
         "New", false},
        {"a rename whose entry has not moved", "Old", "Other",
         [&] {
             recordOf("rename\nOld\nNew\n");
             move("LD_Old", "LD_New");
             move("TB_Old.jpg", "TB_New.jpg");
         },
         "Old", false},
    };
    for (const auto& c : cases) {
        makeList(c.name, c.twin);
        const auto twin = twinIdentities();
        c.cutShort();
        repair();
        EXPECT_EQ(listed(), c.now.isEmpty() ? twinFiles() : expectedList(c.now)) << c.what;
        EXPECT_EQ(twinIdentities(), twin) << c.what;
        EXPECT_EQ(keptAside(), c.keptAside ? QStringList{"SV Pending Change"} : QStringList{}) << c.what;
        EXPECT_FALSE(QFileInfo::exists(EntryChange::recordPath(listFolder()))) << c.what;
    }
}

// An entry that takes a name inherits nothing a gone entry of that name left.
TEST_F(ListRepairTest, ANewNameStartsWithoutLeftovers)
{
    makeList();
    FileCalls::unlink(listFolder() + "/TB_Other.jpg");
    FileCalls::unlink(listFolder() + "/._TB_Other.jpg");
    writeFile("Library/Preferences/Shelvana/SVList/TB_Fresh.jpg", "a gone entry's");
    writeFile("Library/Preferences/Shelvana/SVList/._Fresh", "a gone entry's sidecar");
    ASSERT_EQ(LibraryEntries::rename(listFolder(), "Other", "Fresh"), LibraryEntries::Rename::Done);
    EXPECT_TRUE(LibraryRows::isEntry(listFolder(), "Fresh"));
    EXPECT_FALSE(exists("TB_Fresh.jpg"));
    const QStringList kept = listing(shelvana()).filter("Kept Aside ");
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(listing(shelvana() + "/" + kept.first()), (QStringList{"._Fresh", "TB_Fresh.jpg"}));
}

// A record that took an entry for a companion (the program before this one noted any
// file at a companion's name), or whose companion has become an entry since, never
// takes that entry: it is left with its sidecar, and logged.
TEST_F(ListRepairTest, AnEntryARecordTookForACompanionIsLeft)
{
    // The step lines of a record that notes device and inode alone.
    const auto identityLines = [this](const QStringList& names) {
        QByteArray lines;
        for (const QString& name : names) {
            const auto identity = FileCalls::identityOf(listFolder() + "/" + name);
            lines += FileName::encode(name).toPercentEncoding() + ' '
                   + (identity ? QByteArray::number(identity->device) + ' ' + QByteArray::number(identity->inode)
                               : QByteArray("-"))
                   + '\n';
        }
        return lines;
    };
    const struct {
        const char* what;
        QStringList entries; // beside "Trip"
        std::function<void()> cutShort;
        QString now; // Trip's name after the repair
    } cases[] = {
        {"a delete noted by the previous program",
         {"LD_Trip", "Trip.plist"},
         [&] {
             const QByteArray record = "Shelvana pending change 2\ndelete\nTrip\n"
                                     + identityLines({"Trip", "._Trip", "LD_Trip", "._LD_Trip", "TB_Trip.jpg",
                                                      "._TB_Trip.jpg", "Trip.plist", "._Trip.plist"});
             ASSERT_TRUE(AtomicFile::write(EntryChange::recordPath(listFolder()), record, nullptr));
         },
         ""},
        {"a rename whose companion has become an entry",
         {"LD_Trip"},
         [&] {
             FileCalls::unlink(listFolder() + "/._LD_Trip");
             ASSERT_TRUE(EntryChange::renaming(listFolder(), "Trip", "Voyage").record(listFolder(), nullptr));
             put("._LD_Trip", contentsOf(listFolder() + "/._Trip"));
         },
         "Voyage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        empty(shelvana());
        QDir().mkpath(listFolder());
        entry(library("Lib"), "Trip");
        for (const QString& name : c.entries)
            entry(library(name), name);
        c.cutShort();
        const auto stateOf = [this](const QString& name) {
            return QStringList{QString::number(FileCalls::identityOf(listFolder() + "/" + name)->inode),
                               contentsOf(listFolder() + "/._" + name).toHex()};
        };
        QList<QStringList> before;
        for (const QString& name : c.entries)
            before << stateOf(name);
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        repair();
        qInstallMessageHandler(previous);
        for (qsizetype i = 0; i < c.entries.size(); ++i) {
            EXPECT_TRUE(LibraryRows::isEntry(listFolder(), c.entries[i])) << qPrintable(c.entries[i]);
            EXPECT_EQ(stateOf(c.entries[i]), before[i]) << qPrintable(c.entries[i]);
            EXPECT_TRUE(warnings.contains("Left " + listFolder() + "/" + c.entries[i]
                                          + " as it is: it belongs to another entry"))
                << qPrintable(warnings.join('\n'));
        }
        QStringList left = c.entries;
        if (!c.now.isEmpty())
            left << c.now;
        for (const QString& name : QStringList(left))
            left << "._" + name;
        EXPECT_EQ(listed(), sorted(left));
        expectTidy(c.what);
    }
}

// A file put at a companion's name after a kill is not the noted one, also when the
// file system gave it the noted file's inode number: where the birth times tell them
// apart the change leaves it, and logs it (the repair then keeps it aside as a stray).
// A record that notes no birth times tells files by device and inode alone.
TEST_F(ListRepairTest, ACompanionReplacedAfterAKillIsLeft)
{
    const struct {
        const char* what;
        qint64 bornBy; // added to the birth time the record notes for "LD_Old"
        bool withBirths;
        bool taken;
    } cases[] = {
        {"the noted file", 0, true, true},
        {"a new file given the noted inode", 1, true, false},
        {"a record that notes no birth times", 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeList();
        const QByteArray record = EntryChange::deleting(listFolder(), "Old").encode();
        QList<QByteArray> lines = record.chopped(1).split('\n');
        ASSERT_EQ(lines[0], "Shelvana pending change 3");
        for (QByteArray& line : lines) {
            QList<QByteArray> fields = line.split(' ');
            if (fields.size() != 4)
                continue;
            if (fields[3] == "-")
                GTEST_SKIP() << "the file system keeps no birth times";
            if (fields[0] == "LD_Old")
                fields[3] = QByteArray::number(fields[3].toLongLong() + c.bornBy);
            if (!c.withBirths)
                fields.removeLast();
            line = fields.join(' ');
        }
        if (!c.withBirths)
            lines[0] = "Shelvana pending change 2";
        ASSERT_TRUE(AtomicFile::write(EntryChange::recordPath(listFolder()), lines.join('\n') + '\n', nullptr));
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        repair();
        qInstallMessageHandler(previous);
        EXPECT_FALSE(isThere("Old"));
        EXPECT_FALSE(isThere("LD_Old"));
        EXPECT_EQ(keptAside(), c.taken ? QStringList{} : QStringList{"LD_Old"}) << "left, then kept aside as a stray";
        EXPECT_EQ(warnings.contains("Left " + listFolder()
                                    + "/LD_Old as it is: it is not known to be the file the change was made for"),
                  !c.taken)
            << qPrintable(warnings.join('\n'));
        EXPECT_FALSE(isThere("Old.plist")) << "the other companions are taken";
        EXPECT_FALSE(QFileInfo::exists(EntryChange::recordPath(listFolder())));
    }
}
