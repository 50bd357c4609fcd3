/*
 * Exercises the application's alias helpers in a scratch home. uniqueFName picks a free name in a
 * folder, MakeAlias writes an alias entry, resolveAlias and aliasInfo read it back, and
 * AliasRecord finds a target whose volume has moved. SetUp points prefsFolder at a fresh
 * preferences folder, creates its SVList child and installs a fake volume table holding one root
 * volume. TearDown clears the fake table, the mount hook and prefsFolder, so later tests start
 * from the defaults.
 */
#include "TestHome.h"
#include "core/App.h"
#include "framework/ResourceFork.h"
#include "platform/AliasRecord.h"
#include "platform/Volumes.h"

#include <QDir>
#include <QFile>

namespace {

class AliasTest : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        // MakeAlias with no folder argument puts the alias in this SVList child, as the round-trip
        // test checks with alias.parent().
        App()->prefsFolder = FolderItem(makeDir("Library/Preferences/Shelvana"));
        list = App()->prefsFolder.child("SVList");
        list.createAsFolder();
        // This single volume is mounted at "/", which gives aliasInfo(-1) the name "Macintosh HD"
        // to report.
        Volumes::setFakeTable(QList<Volume>{{"Macintosh HD", "UUID-ROOT", "/", "/dev/sda1", ""}});
    }
    void TearDown() override
    {
        // The mount hook is reset too. The moved-volume test installs one that captures its locals
        // by reference, and those would dangle once that test ends.
        Volumes::setFakeTable(std::nullopt);
        Volumes::setMountHook({});
        App()->prefsFolder = FolderItem();
        TestHome::TearDown();
    }
    FolderItem list;
};

TEST_F(AliasTest, FreeNames)
{
    // Each case gives the files already in the folder, the name asked for, an optional extension
    // and the name expected back.
    struct Case {
        QStringList present;
        const char* name;
        const char* extension; // nullptr: the overload without one
        const char* expected;
    };
    // If "Trip" and "Trip 2" both exist, the answer is "Trip 3". A free base name comes back
    // unchanged even when "Trip 2" exists. A name that already ends in " 2" gets another " 2"
    // rather than being counted up. "trip" blocks "Trip", so the check ignores letter case. The
    // number goes before the extension. A "._" sidecar does not take its base name.
    const std::vector<Case> cases = {
        {{"Trip", "Trip 2"}, "Trip", nullptr, "Trip 3"}, {{"Trip 2"}, "Trip", nullptr, "Trip"},
        {{"Trip 2"}, "Trip 2", nullptr, "Trip 2 2"},     {{"trip"}, "Trip", nullptr, "Trip 2"},
        {{"Trip.app"}, "Trip", "app", "Trip 2.app"},     {{"._Trip"}, "Trip", nullptr, "Trip"},
    };
    for (const Case& c : cases) {
        // The pointer difference is the case's index, so each case gets its own folder and no
        // case's files can block another's name.
        const QString relative = QString("free/%1").arg(&c - cases.data());
        const FolderItem folder(makeDir(relative));
        for (const QString& name : c.present)
            writeFile(relative + "/" + name, {});
        const FolderItem answer = c.extension ? App()->uniqueFName(c.name, folder, c.extension)
                                              : App()->uniqueFName(c.name, folder);
        ASSERT_FALSE(answer.isNil());
        EXPECT_EQ(answer.name(), c.expected);
        EXPECT_FALSE(answer.exists());
    }
    // The answer is nil for a missing folder, a nil item, a plain file, a name holding a path
    // step, and a sidecar name.
    EXPECT_TRUE(App()->uniqueFName("Trip", list.child("missing")).isNil());
    EXPECT_TRUE(App()->uniqueFName("Trip", FolderItem()).isNil());
    const FolderItem plain = list.child("plain");
    plain.createEmptyFile();
    EXPECT_TRUE(App()->uniqueFName("Trip", plain).isNil());
    EXPECT_TRUE(App()->uniqueFName("../Trip", list).isNil());
    EXPECT_TRUE(App()->uniqueFName("._Trip", list).isNil()) << "a sidecar name is never an entry";
}

TEST_F(AliasTest, FolderAliasRoundTrip)
{
    const FolderItem library(makeDir("Pictures/Trip"));
    list.child("Trip").createEmptyFile();
    // "Trip" is already taken in the list, so the alias gets the next free name by the same
    // numbering as uniqueFName: "Trip 2".
    const FolderItem alias = App()->MakeAlias(library);
    ASSERT_FALSE(alias.isNil());
    EXPECT_EQ(alias.name(), "Trip 2");
    EXPECT_EQ(alias.parent(), list);
    // The entry's data fork is empty; what makes it an alias is its type, creator, flag bit 0x8000
    // and resource fork, checked next.
    EXPECT_EQ(alias.length(), 0);
    EXPECT_EQ(alias.macType(), "fdrp");
    EXPECT_EQ(alias.macCreator(), "MACS");
    EXPECT_TRUE(alias.finderFlags() & 0x8000);
    EXPECT_EQ(alias.openResourceFork()->resourceName("alis", 0), "");
    EXPECT_EQ(App()->resolveAlias(alias, false), library);
    // Index 0 is the target's name, 1 its parent folder and -1 the volume name from the fake
    // table; -2 and -3 give empty strings here.
    EXPECT_EQ(App()->aliasInfo(alias, 0), "Trip");
    EXPECT_EQ(App()->aliasInfo(alias, 1), "Pictures");
    EXPECT_EQ(App()->aliasInfo(alias, -1), "Macintosh HD");
    EXPECT_EQ(App()->aliasInfo(alias, -2), "");
    EXPECT_EQ(App()->aliasInfo(alias, -3), "");
    // The count is the earlier "Trip" file plus the alias; the alias's "._" sidecar is not
    // counted.
    EXPECT_EQ(list.count(), 2) << "the sidecar is not an entry";

    // Other resources of the entry take no part in resolution.
    alias.openResourceFork()->addResource("02$argon", "ShvK", 1500);
    EXPECT_EQ(App()->resolveAlias(alias, false), library);
    // Once the folder's old path is gone, resolveAlias returns nil, so this resolution does not
    // follow a rename.
    QDir().rename(library.posixPath(), home() + "/Pictures/Gone");
    EXPECT_TRUE(App()->resolveAlias(alias, false).isNil());
}

TEST_F(AliasTest, FileAliasCopiesTypeAndKeepsFlags)
{
    const FolderItem photo(writeFile("photo.jpg", "jpeg"));
    photo.setMacType("JPEG");
    photo.setMacCreator("prvw");
    // The two-argument overload puts the alias in the folder it is given.
    const FolderItem alias = App()->MakeAlias(photo, list);
    ASSERT_FALSE(alias.isNil());
    // A file alias takes the target's own type and creator instead of the folder codes.
    EXPECT_EQ(alias.macType(), "JPEG");
    EXPECT_EQ(alias.macCreator(), "prvw");
    EXPECT_EQ(App()->resolveAlias(alias, false), photo);
}

TEST_F(AliasTest, NoAliasWithoutTargetOrFolder)
{
    EXPECT_TRUE(App()->MakeAlias(FolderItem(home() + "/missing")).isNil());
    EXPECT_TRUE(App()->MakeAlias(FolderItem()).isNil());
    // The last two calls show that MakeAlias needs both the SVList folder and prefsFolder itself.
    list.remove();
    EXPECT_TRUE(App()->MakeAlias(FolderItem(makeDir("Pictures/Trip"))).isNil());
    App()->prefsFolder = FolderItem();
    EXPECT_TRUE(App()->MakeAlias(FolderItem(makeDir("Pictures/Trip"))).isNil());
}

TEST_F(AliasTest, OrdinaryItemsAndBrokenAliases)
{
    const FolderItem folder(makeDir("Plain"));
    // A plain folder resolves to itself, and aliasInfo of a non-alias or nil item is "".
    EXPECT_EQ(App()->resolveAlias(folder, false), folder);
    EXPECT_TRUE(App()->resolveAlias(FolderItem(), false).isNil());
    EXPECT_EQ(App()->aliasInfo(folder, -2), "");
    EXPECT_EQ(App()->aliasInfo(FolderItem(), -2), "");

    const FolderItem noFork = list.child("No fork");
    noFork.createEmptyFile();
    // Flag bit 0x8000 is set with no resource fork, so resolution gives nil; an "alis" resource of
    // unparsable bytes also gives nil.
    noFork.setFinderFlags(0x8000);
    EXPECT_TRUE(App()->resolveAlias(noFork, false).isNil());
    EXPECT_EQ(App()->aliasInfo(noFork, 0), "");
    noFork.createResourceFork()->addResource("garbage", "alis", 0);
    EXPECT_TRUE(App()->resolveAlias(noFork, false).isNil());

    const FolderItem link(list.posixPath() + "/Link");
    QFile::link(folder.posixPath(), link.posixPath());
    // A symbolic link resolves to its target, and aliasInfo(0) names the target, not the link.
    EXPECT_EQ(App()->resolveAlias(link, false), folder);
    EXPECT_EQ(App()->aliasInfo(link, 0), "Plain");
}

// A volume mounted somewhere else: found by UUID, then by name, and with
// mounting allowed, after asking for it by UUID.
TEST_F(AliasTest, MovedVolumeByUuidNameOrMount)
{
    const QString oldMount = makeDir("media/Photos");
    makeDir("media/Photos/Libraries/Trip");
    Volumes::setFakeTable(QList<Volume>{{"Photos", "UUID-1", oldMount, "/dev/sdb1", ""}});
    // The record splits the path into the containing volume's mount point and the path relative to
    // it.
    const auto record = AliasRecord::forTarget(oldMount + "/Libraries/Trip");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->relativePath, "Libraries/Trip");
    EXPECT_EQ(record->mountPoint, oldMount);
    // The round trip through encode and decode makes the later resolves work on the stored form.
    const auto stored = AliasRecord::decode(record->encode());
    ASSERT_TRUE(stored);

    const QString newMount = home() + "/run/Photos";
    QDir().mkpath(home() + "/run");
    QDir().rename(oldMount, newMount);
    // The table still lists the old mount point, where the target no longer exists, so nothing is
    // found.
    EXPECT_EQ(stored->resolve(false), "");

    Volumes::setFakeTable(QList<Volume>{{"Photos", "UUID-1", newMount, "/dev/sdb1", ""}});
    EXPECT_EQ(stored->resolve(false), newMount + "/Libraries/Trip");
    // The name differs in letter case and the UUID differs, yet the name match still finds it.
    Volumes::setFakeTable(QList<Volume>{{"photos", "OTHER", newMount, "/dev/sdc1", ""}});
    EXPECT_EQ(stored->resolve(false), newMount + "/Libraries/Trip");

    QStringList asked;
    Volumes::setFakeTable(QList<Volume>{});
    // The hook stands in for mounting: it records the UUID it was asked for, then installs a table
    // that holds the volume.
    Volumes::setMountHook([&](const QString& uuid) {
        asked << uuid;
        Volumes::setFakeTable(QList<Volume>{{"Photos", "UUID-1", newMount, "/dev/sdb1", ""}});
        return true;
    });
    EXPECT_EQ(stored->resolve(false), "");
    EXPECT_TRUE(asked.isEmpty()) << "no mounting unless allowed";
    EXPECT_EQ(stored->resolve(true), newMount + "/Libraries/Trip");
    EXPECT_EQ(asked, QStringList{"UUID-1"});
}

TEST_F(AliasTest, KindMustMatch)
{
    const FolderItem library(makeDir("Pictures/Trip"));
    const auto record = AliasRecord::forTarget(library.posixPath());
    library.remove();
    library.createEmptyFile();
    // The record was made while the path was a folder; a plain file now at that path is rejected.
    EXPECT_EQ(record->resolve(false), "") << "a file where the folder was is not the target";
}

} // namespace
