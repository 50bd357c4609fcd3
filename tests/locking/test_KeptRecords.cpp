// The records of accounts the program keeps for itself (the keychain removals still to
// be made, the accounts that may have a copy), read by one reader: what a damaged one
// holds is salvaged account by account, and set aside so that its accounts are in a
// live record whenever the program is stopped.
#include "KeptRecordTest.h"
#include "KilledAt.h"
#include "QtPrinters.h"
#include "framework/FileCalls.h"
#include "library/KeptRecord.h"
#include "locking/KeychainCopies.h"
#include "locking/KeychainRemovals.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const QStringList twoAccounts = {"0003534000001", "0003534000002"};

// Each kind of record: its path, a damaged one that holds both accounts whole, and a
// step that reads it.
struct Kind {
    const char* name;
    QString (*path)(const QString& listFolder);
    QByteArray missingItsEnd;
    std::function<void(const QString& listFolder)> read;
};

const Kind kinds[] = {
    {"removals", KeychainRemovals::recordPath, R"(["0003534000001","0003534000002")",
     [](const QString& folder) { KeychainRemovals::accounts(folder); }},
    {"copies", KeychainCopies::recordPath, R"({"since":3534000000,"accounts":["0003534000001","0003534000002"])",
     [](const QString& folder) { KeychainCopies::mayHaveCopy(folder, "0003534000003"); }},
};

using KeptRecords = KeptRecordTest;

} // namespace

TEST(KeptRecord, ASalvageKeepsEveryWholeAccount)
{
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList accounts;
    } cases[] = {
        {"missing only its closing bracket", R"(["a1","a2")", {"a1", "a2"}},
        {"cut in an account", R"(["a1","a2)", {"a1"}},
        {"bytes after its end", R"(["a1"]x)", {"a1"}},
        {"a value of another kind between", R"(["a1",12,null,"a2"])", {"a1", "a2"}},
        {"spoilt bytes between", "[\"a1\",#!\x01\"a2\"]", {"a1", "a2"}},
        {"an escaped quote", R"(["a\"1","a2"])", {"a\"1", "a2"}},
        {"a string that is no JSON string", "[\"a\x01\",\"a2\"]", {"a2"}},
        {"once each", R"(["a1","a1","a2"])", {"a1", "a2"}},
        {"texts in objects are no accounts", R"([{"told":"no keychain"},"a1")", {"a1"}},
        {"the copies' form", R"({"since":5,"accounts":["a1","a2")", {"a1", "a2"}},
        {"an empty account", R"(["","a1"])", {"a1"}},
        {"no JSON", "not a record", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeptRecord::salvage(c.bytes), c.accounts) << c.what;
}

// A damaged record is linked into "Kept Aside" before its salvage replaces it: stopped
// after any call of the file layer, the accounts are in the record, whole or salvaged.
TEST_F(KeptRecords, AKillAtAnyStepOfASetAsideLeavesTheAccountsInALiveRecord)
{
    for (const Kind& kind : kinds) {
        bool killed = true;
        for (int k = 1; killed; ++k) {
            fresh();
            const QString record = kind.path(listFolder());
            write(record, kind.missingItsEnd);
            killed = killedAt(k, [&] { kind.read(listFolder()); });
            QFile live(record);
            ASSERT_TRUE(live.open(QIODevice::ReadOnly)) << kind.name << ", killed at call " << k;
            EXPECT_EQ(KeptRecord::salvage(live.readAll()), twoAccounts) << kind.name << ", killed at call " << k;
            ASSERT_LT(k, 20) << kind.name;
        }
        EXPECT_EQ(keptAside(), QStringList{kind.path(listFolder()).section('/', -1)}) << kind.name;
    }
}

// Nothing is written that the next read would refuse: the salvage of a record over the
// size a read takes is read whole the next time, and an account that would take the
// record past that size is refused with the reason.
TEST_F(KeptRecords, WhatIsWrittenIsReadWholeTheNextTime)
{
    QStringList many;
    QByteArray bytes = "[";
    for (int i = 0; bytes.size() <= 3 * KeptRecord::largest / 2; ++i) {
        many << QStringLiteral("%1").arg(i, 13, 10, QLatin1Char('0'));
        bytes += "\"" + many.last().toLatin1() + "\",";
    }
    write(KeychainRemovals::recordPath(listFolder()), bytes);
    // Lists of tens of thousands are compared without printing them.
    const QStringList salvaged = KeychainRemovals::accounts(listFolder());
    ASSERT_GT(salvaged.size(), 60000);
    EXPECT_TRUE(salvaged == many.mid(0, salvaged.size())) << "the accounts of the record's first bytes, in order";
    EXPECT_TRUE(KeychainRemovals::accounts(listFolder()) == salvaged) << "read whole";
    EXPECT_EQ(keptAside(), QStringList{"SV Keychain Removals"}) << "set aside once";

    QString error;
    EXPECT_FALSE(KeychainRemovals::keep(listFolder(), "0003534000009", &error));
    EXPECT_TRUE(error.contains("larger than")) << qPrintable(error);
    EXPECT_TRUE(KeychainRemovals::accounts(listFolder()) == salvaged) << "as it was";
}
