// The records of hand-overs: a record counts (is waiting to be added) only once it is
// promised, by the instance or by its sender, whichever is first; one never promised
// is dropped by the next instance once its sender has ended.
#include "TestDir.h"
#include "framework/Unfinished.h"
#include "platform/handover/HandOverMessage.h"
#include "platform/handover/HandOverRecords.h"
#include "platform/handover/ProcessIdentity.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList waitingPaths(const HandOverRecords& records)
{
    QStringList paths;
    for (const HandOverRecords::Record& record : records.waiting())
        paths += record.paths;
    return paths;
}

// A pid that no process has now, once a child that had it was reaped.
qint64 endedPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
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
        TestDir folder;
        HandOverRecords records(folder.path() + "/records");
        const QByteArray message = HandOverMessage::write({"/Pictures/Trip"});
        const std::optional<QString> pending = records.writePending(message, ProcessIdentity::of(::getpid()));
        ASSERT_TRUE(pending);
        EXPECT_TRUE(records.waiting().isEmpty()) << "nothing counts before it is promised";
        if (c.bySender) {
            EXPECT_TRUE(records.promiseOwn(message));
        }
        if (c.byInstance) {
            EXPECT_TRUE(records.promise(*pending)) << "also when its sender was first";
        }

        // Its sender ends.
        const QString ofEndedSender = QString(*pending).replace(ProcessIdentity::of(::getpid()), "1-1-1");
        QDir(records.folder()).rename(*pending, ofEndedSender);
        records.dropUnpromised();
        EXPECT_EQ(waitingPaths(records), c.counts ? QStringList{"/Pictures/Trip"} : QStringList{});
        EXPECT_EQ(QDir(records.folder()).entryList(QDir::Files | QDir::Hidden).size(), c.counts ? 1 : 0);
    }
}

// What a new instance keeps when it starts listening: a pending record whose sender
// still runs (it may have been told "taken" by the instance that ended, and promises
// the record itself), never one whose sender is gone, however its pid was given again;
// and of the files a write was making, only those a writer still holds.
TEST(HandOverRecords, ANewInstanceKeepsWhatALiveSenderMayStillPromise)
{
    const QString own = ProcessIdentity::of(::getpid());
    ASSERT_FALSE(own.isEmpty());
    const QStringList parts = own.split('-');
    const struct {
        const char* what;
        QString name;
        bool kept;
    } cases[] = {
        {"its sender runs", "000000000000001-7-1." + own + ".pending", true},
        {"its sender ended", "000000000000001-7-2." + ProcessIdentity::of(endedPid()) + ".pending", false},
        {"its pid was given to a process that began later",
         "000000000000001-7-3." + parts[0] + "-" + QString::number(parts[1].toLongLong() - 1) + "-" + parts[2]
             + ".pending",
         false},
        {"its pid runs in another boot", "000000000000001-7-4." + parts[0] + "-" + parts[1] + "-0.pending", false},
        {"named by the version before, by pid alone", "000000000000001-7-5." + parts[0] + ".pending", false},
        {"a write that was killed", ".shv-Ab12Cd", false},
        {"a write still made", ".shv-Ef34Gh", true},
        {"promised", "000000000000001-7-6", true},
    };
    TestDir folder;
    HandOverRecords records(folder.path());
    for (const auto& c : cases) {
        QFile file(folder.path() + "/" + c.name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.what;
        file.write(HandOverMessage::write({"/Pictures/Trip"}));
    }
    const int writing = ::open(QFile::encodeName(folder.path() + "/.shv-Ef34Gh").constData(), O_RDONLY);
    const Unfinished::Claim claim(writing);
    ASSERT_TRUE(claim.isClaimed());

    records.dropUnpromised();
    for (const auto& c : cases)
        EXPECT_EQ(QFile::exists(folder.path() + "/" + c.name), c.kept) << c.what;
    ::close(writing);
}

// A start told "taken" promises only its own record of the instance that told it:
// not one an instance that ended had kept of the same message, which it resent.
TEST(HandOverRecords, AStartPromisesItsRecordOfTheInstanceThatAnswered)
{
    TestDir folder;
    HandOverRecords records(folder.path());
    const QByteArray trip = HandOverMessage::write({"/Pictures/Trip"});
    const QString own = ProcessIdentity::of(::getpid());
    const QString ended = "000000000000001-" + QString::number(endedPid()) + "-1." + own + ".pending";
    QFile left(folder.path() + "/" + ended);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write(trip);
    left.close();
    ASSERT_TRUE(records.writePending(trip, ProcessIdentity::of(::getpid())));

    EXPECT_TRUE(records.promiseOwn(trip, ::getpid()));
    EXPECT_EQ(records.waiting().size(), 1);
    EXPECT_TRUE(QFile::exists(folder.path() + "/" + ended)) << "left pending, for the next instance to drop";
}

// Another start's pending record is not this start's to promise, nor one of other items.
TEST(HandOverRecords, AStartPromisesOnlyItsOwnMessage)
{
    TestDir folder;
    HandOverRecords records(folder.path());
    const QByteArray trip = HandOverMessage::write({"/Pictures/Trip"});
    ASSERT_TRUE(records.writePending(trip, ProcessIdentity::of(::getppid())));
    ASSERT_TRUE(records.writePending(HandOverMessage::write({"/Pictures/Other"}), ProcessIdentity::of(::getpid())));
    EXPECT_FALSE(records.promiseOwn(trip));
    EXPECT_TRUE(records.waiting().isEmpty());
}

// The reading of a process's identity that finds none, with the reason: a process
// out of sight (no pid, as from another pid namespace, or gone) is told apart from a
// read that failed, whose reason is the system's. No record is kept for a sender
// without an identity: one under no name could be dropped by a later instance after
// the sender was told "taken".
TEST(HandOverRecords, ASenderWithoutIdentityHasNoRecord)
{
    const struct {
        const char* what;
        qint64 pid;
        bool noDescriptorLeft;
        bool unseen;
        QString why;
    } cases[] = {
        {"no pid, as from another pid namespace", 0, false, true, "another PID namespace"},
        {"a process that has ended", endedPid(), false, true, qt_error_string(ENOENT)},
        {"no descriptor left to read it", ::getpid(), true, false, qt_error_string(EMFILE)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rlimit usual{};
        ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &usual), 0);
        if (c.noDescriptorLeft) {
            const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            ::close(lowestFree);
            rlimit none = usual;
            none.rlim_cur = rlim_t(lowestFree);
            ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
        }
        const ProcessIdentity::Reading sender = ProcessIdentity::read(c.pid);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &usual), 0);
        EXPECT_EQ(sender.identity, QString());
        EXPECT_EQ(sender.unseen, c.unseen);
        EXPECT_TRUE(sender.why.contains(c.why)) << sender.why.toStdString();

        TestDir folder;
        HandOverRecords records(folder.path() + "/records");
        EXPECT_FALSE(records.writePending(HandOverMessage::write({"/Pictures/Trip"}), sender.identity));
        EXPECT_TRUE(QDir(records.folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

// A record is begun before its items are added and removed after; one that a run
// began and never removed is still waiting, marked begun.
TEST(HandOverRecords, ABegunRecordWaitsMarkedUntilRemoved)
{
    TestDir folder;
    HandOverRecords records(folder.path());
    const std::optional<QString> pending = records.writePending(HandOverMessage::write({"/A", "/B"}),
                                                                ProcessIdentity::of(::getpid()));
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
