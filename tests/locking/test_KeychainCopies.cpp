// The record of the keychain accounts that may have a copy: only an account made since
// it was begun (a day after it was made) and never noted has none; one that cannot be read is kept aside with a
// line that says why, and every account made until then, or soon after, may have one.
#include "AnotherUser.h"
#include "KeptRecordTest.h"
#include "NoFreeDescriptor.h"
#include "QtPrinters.h"
#include "RealtimeAhead.h"
#include "RecordedWarnings.h"
#include "locking/KeychainCopies.h"
#include "locking/PasswordRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

class KeychainCopiesTest : public KeptRecordTest {
public:
    QString record() const { return KeychainCopies::recordPath(listFolder()); }
    // An account made now, as a new password gets one.
    static QString newAccount() { return PasswordRules::newKeychainAccount(PasswordRules::secondsSince1904Now(), {}); }
    bool mayHaveCopy(const QString& account) const { return KeychainCopies::mayHaveCopy(listFolder(), account); }
    // A record begun two days ago answers for the accounts made now.
    void beginTwoDaysAgo() const
    {
        const RealtimeAhead twoDaysEarlier(qint64(-2 * 24 * 3600) * 1000000000);
        KeychainCopies::begin(listFolder());
    }
    QByteArray bytes() const
    {
        QFile file(record());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(KeychainCopiesTest, OnlyAnAccountMadeSinceTheBeginAndNeverNotedHasNone)
{
    const QString before = QStringLiteral("0003534000009"); // made in 2016
    const QString made = PasswordRules::newKeychainAccount(PasswordRules::secondsSince1904Now() - 1, {});
    EXPECT_TRUE(mayHaveCopy(made)) << "with no record, every account may have a copy";
    EXPECT_TRUE(KeychainCopies::note(listFolder(), made));
    EXPECT_FALSE(QFile::exists(record())) << "a note changes nothing while every account may have a copy";

    KeychainCopies::begin(listFolder());
    EXPECT_TRUE(mayHaveCopy(made)) << "made before the begin";
    EXPECT_TRUE(mayHaveCopy(before));
    EXPECT_TRUE(mayHaveCopy("a0")) << "not made from the clock";
    EXPECT_TRUE(mayHaveCopy(newAccount())) << "made within a day of the begin: an earlier record may have held it";

    const RealtimeAhead twoDaysLater(qint64(2 * 24 * 3600) * 1000000000);
    const QString since = newAccount();
    EXPECT_FALSE(mayHaveCopy(since));
    EXPECT_TRUE(KeychainCopies::note(listFolder(), since));
    KeychainCopies::begin(listFolder());
    EXPECT_TRUE(mayHaveCopy(since)) << "a second begin keeps what the record knows";
    KeychainCopies::forget(listFolder(), since);
    EXPECT_FALSE(mayHaveCopy(since));
    EXPECT_EQ(keptAside(), QStringList());
}

// An account dated past the clock's now was made while the clock ran ahead: the record
// cannot say it has no copy, now or once the clock has passed its date, and says so.
TEST_F(KeychainCopiesTest, AnAccountDatedInTheFutureMayHaveACopy)
{
    KeychainCopies::begin(listFolder());
    const QString ahead = PasswordRules::newKeychainAccount(PasswordRules::secondsSince1904Now() + 3 * 24 * 3600, {});
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    EXPECT_TRUE(mayHaveCopy(ahead));
    qInstallMessageHandler(previous);
    EXPECT_FALSE(warnings.filter(ahead).filter("dated after the clock").isEmpty()) << qPrintable(warnings.join('\n'));

    const RealtimeAhead fourDaysLater(qint64(4 * 24 * 3600) * 1000000000);
    EXPECT_TRUE(mayHaveCopy(ahead)) << "once the clock has passed its date";
    EXPECT_FALSE(mayHaveCopy(newAccount()));
}

TEST_F(KeychainCopiesTest, ARecordThatCannotBeReadIsKeptAsideAndEveryAccountMayHaveACopy)
{
    const struct {
        const char* what;
        std::function<void(KeychainCopiesTest&)> make;
        const char* why; // what the log says of it
    } cases[] = {
        {"cut short", [](auto& t) { t.write(t.record(), t.bytes().left(10)); }, "does not decode"},
        {"no object", [](auto& t) { t.write(t.record(), "[\"0003534000001\"]"); }, "does not decode"},
        {"no beginning", [](auto& t) { t.write(t.record(), "{\"accounts\": []}"); }, "does not decode"},
        {"an account of another kind", [](auto& t) { t.write(t.record(), "{\"since\": 0, \"accounts\": [12]}"); },
         "does not decode"},
        {"a link to another's file",
         [](auto& t) {
             QFile::rename(t.record(), t.programFolder() + "/elsewhere");
             ASSERT_TRUE(giveToAnotherUser(t.programFolder() + "/elsewhere"));
             ASSERT_EQ(::symlink("elsewhere", qPrintable(t.record())), 0);
         },
         "is a symbolic link"},
        {"a folder",
         [](auto& t) {
             QFile::remove(t.record());
             ASSERT_TRUE(QDir().mkdir(t.record()));
         },
         "is a folder"},
        {"larger than a record can be",
         [](auto& t) {
             t.write(t.record(), "{\"since\": 0, \"accounts\": [\"" + QByteArray((1 << 20) + 10, '7') + "\"]}");
         },
         "is larger than"},
        {"unreadable", [](auto& t) { ASSERT_TRUE(QFile::setPermissions(t.record(), {})); }, "Permission denied"},
    };
    for (const auto& c : cases) {
        if (QString(c.what) == "unreadable" && ::geteuid() == 0)
            continue; // permissions do not hold for root
        if (QString(c.what) == "a link to another's file" && !canGiveFilesAway())
            continue;
        fresh();
        beginTwoDaysAgo();
        const QString account = newAccount();
        ASSERT_FALSE(mayHaveCopy(account)) << c.what;
        c.make(*this);
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        const bool may = mayHaveCopy(account);
        qInstallMessageHandler(previous);

        EXPECT_TRUE(may) << c.what;
        EXPECT_EQ(keptAside(), QStringList{"SV Keychain Copies"}) << c.what;
        const QStringList said = warnings.filter("SV Keychain Copies");
        EXPECT_FALSE(said.filter(c.why).isEmpty()) << c.what << ": " << qPrintable(warnings.join('\n'));
        EXPECT_FALSE(said.filter("Kept aside").isEmpty()) << c.what << ": " << qPrintable(warnings.join('\n'));
        KeychainCopies::begin(listFolder());
        EXPECT_TRUE(mayHaveCopy(account)) << c.what << ": made before the record was lost";
        EXPECT_TRUE(mayHaveCopy(newAccount())) << c.what << ": made just after";
        EXPECT_EQ(keptAside(), QStringList{"SV Keychain Copies"}) << c.what << ": the new record reads whole";
    }
}

// A record the user keeps in a file of their own, linked into place, is read and
// written there; the link stays.
TEST_F(KeychainCopiesTest, ARecordLinkedToAFileOfTheUsersIsReadAndWrittenThrough)
{
    beginTwoDaysAgo();
    const QString target = programFolder() + "/elsewhere";
    ASSERT_TRUE(QFile::rename(record(), target));
    ASSERT_EQ(::symlink("elsewhere", qPrintable(record())), 0);
    const QString account = newAccount();
    EXPECT_FALSE(mayHaveCopy(account)) << "read through the link";
    EXPECT_TRUE(KeychainCopies::note(listFolder(), account));
    EXPECT_TRUE(QFileInfo(record()).isSymLink());
    EXPECT_TRUE(bytes().contains(account.toUtf8())) << "the file linked to";
    EXPECT_TRUE(mayHaveCopy(account));
    EXPECT_EQ(keptAside(), QStringList());
}

// Where the system has no room to open the record, every account may have a copy for
// now; the record stays where it is, and the next read takes it as before.
TEST_F(KeychainCopiesTest, ARecordTheSystemHadNoRoomToOpenIsLeftAsItIs)
{
    beginTwoDaysAgo();
    const QString account = newAccount();
    const QByteArray before = bytes();
    bool may = false;
    {
        const NoFreeDescriptor full;
        may = mayHaveCopy(account);
    }
    EXPECT_TRUE(may);
    EXPECT_EQ(keptAside(), QStringList());
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(mayHaveCopy(account));
}
