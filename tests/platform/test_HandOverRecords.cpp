// The records of hand-overs: a record counts (is waiting to be added) only once it is
// promised, by the instance or by its sender, whichever is first; one never promised
// is dropped by the next instance.
#include "platform/HandOverMessage.h"
#include "platform/HandOverRecords.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QStringList waitingPaths(const HandOverRecords& records)
{
    QStringList paths;
    for (const HandOverRecords::Record& record : records.waiting())
        paths += record.paths;
    return paths;
}

TEST(HandOverRecords, ARecordCountsOnceItIsPromisedByEitherEnd)
{
    const struct {
        const char* what;
        bool byInstance;
        bool bySender;
        bool counts;
    } cases[] = {
        {"kept, never promised (the start was not told)", false, false, false},
        {"promised by the instance", true, false, true},
        {"promised by its sender (the instance ended first)", false, true, true},
        {"promised by both", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        HandOverRecords records(folder.path() + "/records");
        const QByteArray message = HandOverMessage::write({"/Pictures/Trip"});
        const std::optional<QString> pending = records.keep(message, ::getpid());
        ASSERT_TRUE(pending);
        EXPECT_TRUE(records.waiting().isEmpty()) << "nothing counts before it is promised";
        if (c.bySender) {
            EXPECT_TRUE(records.promiseOwn(message));
        }
        if (c.byInstance) {
            EXPECT_TRUE(records.promise(*pending)) << "also when its sender was first";
        }

        records.dropUnpromised();
        EXPECT_EQ(waitingPaths(records), c.counts ? QStringList{"/Pictures/Trip"} : QStringList{});
        EXPECT_EQ(QDir(records.folder()).entryList(QDir::Files | QDir::Hidden).size(), c.counts ? 1 : 0);
    }
}

// Another start's pending record is not this start's to promise, nor one of other items.
TEST(HandOverRecords, AStartPromisesOnlyItsOwnMessage)
{
    QTemporaryDir folder;
    HandOverRecords records(folder.path());
    const QByteArray trip = HandOverMessage::write({"/Pictures/Trip"});
    ASSERT_TRUE(records.keep(trip, ::getpid() + 1));
    ASSERT_TRUE(records.keep(HandOverMessage::write({"/Pictures/Other"}), ::getpid()));
    EXPECT_FALSE(records.promiseOwn(trip));
    EXPECT_TRUE(records.waiting().isEmpty());
}

// A record is begun before its items are added and removed after; one that a run
// began and never removed is still waiting, marked begun.
TEST(HandOverRecords, ABegunRecordWaitsMarkedUntilRemoved)
{
    QTemporaryDir folder;
    HandOverRecords records(folder.path());
    const std::optional<QString> pending = records.keep(HandOverMessage::write({"/A", "/B"}), ::getpid());
    ASSERT_TRUE(pending && records.promise(*pending));
    const QList<HandOverRecords::Record> waiting = records.waiting();
    ASSERT_EQ(waiting.size(), 1);
    EXPECT_FALSE(waiting[0].begun);
    const std::optional<QString> begun = records.begin(waiting[0]);
    ASSERT_TRUE(begun);
    ASSERT_EQ(records.waiting().size(), 1);
    EXPECT_TRUE(records.waiting()[0].begun);
    EXPECT_EQ(records.waiting()[0].paths, QStringList({"/A", "/B"}));
    EXPECT_TRUE(records.remove(*begun));
    EXPECT_TRUE(records.waiting().isEmpty());
}

} // namespace
