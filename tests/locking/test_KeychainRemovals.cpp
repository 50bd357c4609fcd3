// The record of the keychain removals still to be made: one that cannot be read whole
// is kept aside with a line that says why, and the accounts read from it stay kept.
#include "AnotherUser.h"
#include "KeptRecordTest.h"
#include "NoFreeDescriptor.h"
#include "QtPrinters.h"
#include "RecordedWarnings.h"
#include "locking/KeychainRemovals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

const QByteArray twoAccounts = "[\n    \"0003534000001\",\n    \"0003534000002\"\n]\n";

class KeychainRemovalsTest : public KeptRecordTest {
public:
    QString record() const { return KeychainRemovals::recordPath(listFolder()); }
};

} // namespace

TEST_F(KeychainRemovalsTest, ARecordThatCannotBeReadIsKeptAsideAndItsAccountsKept)
{
    const QStringList both = {"0003534000001", "0003534000002"};
    const QByteArray overLong = "[\"0003534000001\",\"0003534000002\",\"" + QByteArray((1 << 20) + 10, '7') + "\"]";
    const struct {
        const char* what;
        std::function<void(KeychainRemovalsTest&)> make;
        QStringList readable; // the accounts that can be read from it
        const char* why;      // what the log says of it
    } cases[] = {
        {"bytes after its end", [](auto& t) { t.write(t.record(), twoAccounts + "x"); }, both, "does not decode"},
        {"cut short", [](auto& t) { t.write(t.record(), twoAccounts.left(40)); }, {both[0]}, "does not decode"},
        {"a link to another's file",
         [](auto& t) {
             t.write(t.programFolder() + "/elsewhere", twoAccounts);
             ASSERT_TRUE(giveToAnotherUser(t.programFolder() + "/elsewhere"));
             ASSERT_EQ(::symlink("elsewhere", qPrintable(t.record())), 0);
         },
         both, "is a symbolic link"},
        {"a link that leads nowhere",
         [](auto& t) { ASSERT_EQ(::symlink("nowhere", qPrintable(t.record())), 0); },
         {},
         "is a symbolic link"},
        {"larger than a record can be", [&overLong](auto& t) { t.write(t.record(), overLong); }, both,
         "is larger than"},
        {"a folder", [](auto& t) { ASSERT_TRUE(QDir().mkdir(t.record())); }, {}, "is a folder"},
        {"no JSON array", [](auto& t) { t.write(t.record(), "{\"0003534000001\": 1}"); }, {}, "does not decode"},
        {"an account of another kind",
         [](auto& t) { t.write(t.record(), "[\"0003534000001\", 12]"); },
         {both[0]},
         "does not decode"},
        {"unreadable",
         [](auto& t) {
             t.write(t.record(), twoAccounts);
             ASSERT_TRUE(QFile::setPermissions(t.record(), {}));
         },
         {},
         "Permission denied"},
    };
    for (const auto& c : cases) {
        if (QString(c.what) == "unreadable" && ::geteuid() == 0)
            continue; // permissions do not hold for root
        if (QString(c.what) == "a link to another's file" && !canGiveFilesAway())
            continue;
        fresh();
        c.make(*this);
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        const bool kept = KeychainRemovals::keep(listFolder(), "0003534000009");
        qInstallMessageHandler(previous);
        EXPECT_TRUE(kept) << c.what;
        EXPECT_EQ(KeychainRemovals::accounts(listFolder()), c.readable + QStringList{"0003534000009"}) << c.what;
        EXPECT_EQ(keptAside(), QStringList{"SV Keychain Removals"}) << c.what;
        const QStringList said = warnings.filter("SV Keychain Removals");
        EXPECT_FALSE(said.filter(c.why).isEmpty()) << c.what << ": " << qPrintable(warnings.join('\n'));
        EXPECT_FALSE(said.filter("Kept aside").isEmpty()) << c.what << ": " << qPrintable(warnings.join('\n'));
        if (QString(c.what) == "a link to another's file") {
            QFile target(programFolder() + "/elsewhere");
            ASSERT_TRUE(target.open(QIODevice::ReadOnly));
            EXPECT_EQ(target.readAll(), twoAccounts) << "the file a link leads to is never written";
        }
    }
}

// A record the user keeps in a file of their own, linked into place, is read and
// written there; the link stays.
TEST_F(KeychainRemovalsTest, ARecordLinkedToAFileOfTheUsersIsReadAndWrittenThrough)
{
    const QString target = programFolder() + "/elsewhere";
    write(target, twoAccounts);
    ASSERT_EQ(::symlink("elsewhere", qPrintable(record())), 0);
    EXPECT_TRUE(KeychainRemovals::keep(listFolder(), "0003534000009"));
    EXPECT_TRUE(KeychainRemovals::drop(listFolder(), "0003534000001"));
    EXPECT_TRUE(QFileInfo(record()).isSymLink());
    EXPECT_EQ(KeychainRemovals::accounts(listFolder()), QStringList({"0003534000002", "0003534000009"}));
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("0003534000009"));
    EXPECT_EQ(keptAside(), QStringList());
}

// What an older program wrote, and what this one writes, is read whole and kept where it is.
TEST_F(KeychainRemovalsTest, AWholeRecordIsReadWhereItIs)
{
    write(record(), twoAccounts);
    EXPECT_TRUE(KeychainRemovals::keep(listFolder(), "0003534000009"));
    EXPECT_TRUE(KeychainRemovals::isNewFailure(listFolder(), "no keychain"));
    EXPECT_EQ(KeychainRemovals::accounts(listFolder()),
              QStringList({"0003534000001", "0003534000002", "0003534000009"}));
    EXPECT_TRUE(KeychainRemovals::drop(listFolder(), "0003534000001"));
    EXPECT_EQ(KeychainRemovals::accounts(listFolder()), QStringList({"0003534000002", "0003534000009"}));
    EXPECT_EQ(keptAside(), QStringList());
}

// A removal that fails at every start for the same reason is told of once; another
// reason is told again.
TEST_F(KeychainRemovalsTest, AFailureIsToldOnceForItsReason)
{
    ASSERT_TRUE(KeychainRemovals::keep(listFolder(), "0003534000001"));
    EXPECT_TRUE(KeychainRemovals::isNewFailure(listFolder(), "no keychain"));
    EXPECT_FALSE(KeychainRemovals::isNewFailure(listFolder(), "no keychain"));
    EXPECT_TRUE(KeychainRemovals::isNewFailure(listFolder(), "dismissed"));
    EXPECT_FALSE(KeychainRemovals::isNewFailure(listFolder(), "dismissed"));
    EXPECT_EQ(KeychainRemovals::accounts(listFolder()), QStringList{"0003534000001"});
}

// Where the system has no room to open the record (the limit on open files is reached),
// nothing is known of it: it stays where it is, whole, and no removal is written over it.
TEST_F(KeychainRemovalsTest, ARecordTheSystemHadNoRoomToOpenIsLeftAsItIs)
{
    write(record(), twoAccounts);
    QString error;
    bool kept = true;
    {
        const NoFreeDescriptor full;
        kept = KeychainRemovals::keep(listFolder(), "0003534000003", &error);
    }
    EXPECT_FALSE(kept);
    EXPECT_TRUE(error.contains("could not be read this time")) << qPrintable(error);
    EXPECT_EQ(keptAside(), QStringList());
    EXPECT_EQ(KeychainRemovals::accounts(listFolder()), QStringList({"0003534000001", "0003534000002"}));
}
