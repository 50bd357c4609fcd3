#include "TestHome.h"

#include "formats/ResourceMap.h"
#include "framework/Clock.h"
#include "framework/RegularFile.h"
#include "framework/Sidecar.h"
#include "framework/SidecarCache.h"

#include <QFile>
#include <QScopeGuard>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include <sys/stat.h>

using SidecarCacheTest = TestHome;

namespace {

AppleDouble flagged(quint16 flags, const QByteArray& fork)
{
    AppleDouble sidecar;
    sidecar.setFinderFlags(flags);
    sidecar.setResourceFork(fork);
    return sidecar;
}

// A fork as the program writes one, in the map's own layout; with `tail`, bytes past
// its end that a reader passes over.
QByteArray resourceFork(int i, const QByteArray& tail = {})
{
    ResourceMap map;
    map.add({"alis", 0, {}, 0, QByteArray(i + 1, 'a')});
    map.add({"ShvK", 1500, "name", 0, QByteArray::number(i)});
    return map.encode() + tail;
}

// What a caller can tell of an answer.
void expectSame(const SidecarCache::Entry& a, const SidecarCache::Entry& b, const char* what)
{
    EXPECT_EQ(a.readable, b.readable) << what;
    EXPECT_EQ(a.sidecar().encode(), b.sidecar().encode()) << what;
    EXPECT_EQ(a.resources().encode(), b.resources().encode()) << what;
    EXPECT_EQ(a.hasResourceFork(), b.hasResourceFork()) << what;
    EXPECT_EQ(a.size, b.size) << what;
}

} // namespace

// A first look read ahead answers as reads one by one do, for a few items and for
// enough to be read on worker threads: a sidecar with its flags, none, and a FIFO
// standing in for one (left to read(), which reports it, and never waited on).
TEST_F(SidecarCacheTest, AFirstLookReadAheadAnswersAsReadsOneByOne)
{
    const QString withSidecar = writeFile("list/with", {});
    ASSERT_TRUE(Sidecar::write(withSidecar, flagged(0x8000, {})));
    const QString without = writeFile("list/without", {});
    const QString fifoOwner = writeFile("list/fifo", {});
    ASSERT_EQ(::mkfifo(QFile::encodeName(Sidecar::pathFor(fifoOwner)).constData(), 0600), 0);
    QStringList items{withSidecar, without, fifoOwner};
    for (int i = 0; i < 100; ++i) {
        items << writeFile(QStringLiteral("list/item %1").arg(i), {});
        const QByteArray forks[] = {QByteArray(i, 'r'), resourceFork(i), resourceFork(i, "tail")};
        ASSERT_TRUE(Sidecar::write(items.last(), flagged(quint16(i), forks[i % 3])));
    }

    for (const qsizetype count : {qsizetype(3), items.size()}) {
        SidecarCache ahead, oneByOne;
        ahead.prefetch(items.mid(0, count));
        for (const QString& item : items)
            expectSame(ahead.read(item), oneByOne.read(item), qPrintable(item));
    }
    SidecarCache ahead;
    ahead.prefetch(items);
    EXPECT_EQ(ahead.read(withSidecar).finderFlags(), 0x8000);
    EXPECT_FALSE(ahead.read(fifoOwner).readable);
}

// What was read ahead is no answer for a later look: a sidecar changed since is read
// anew.
TEST_F(SidecarCacheTest, ASidecarChangedAfterAReadAheadIsReadAnew)
{
    const QString item = writeFile("list/entry", {});
    ASSERT_TRUE(Sidecar::write(item, flagged(0x8000, {})));
    SidecarCache cache;
    cache.prefetch({item});
    EXPECT_EQ(cache.read(item).finderFlags(), 0x8000);
    cache.dropUnused();

    ASSERT_TRUE(Sidecar::write(item, flagged(0, QByteArray(300, 'r'))));
    cache.prefetch({item});
    EXPECT_EQ(cache.read(item).finderFlags(), 0);
    EXPECT_EQ(cache.read(item).sidecar().resourceFork(), QByteArray(300, 'r'));
}

// Sidecars kept by one run and restored by the next answer as fresh reads do: one
// whose stamp still holds is not opened again, one changed since in any way is read
// anew, and bytes of another form restore nothing.
TEST_F(SidecarCacheTest, RestoredSidecarsAnswerAsFreshReads)
{
    const auto restoreClock = qScopeGuard([] { Clock::setFakeRealtimeNs(std::nullopt); });
    const QString kept = writeFile("list/kept", {});
    const QString changed = writeFile("list/changed", {});
    const QString tailed = writeFile("list/tailed", {}); // its fork is not its map's encoding
    const auto writeOver = [](const QString& item, const QByteArray& bytes) {
        QFile file(Sidecar::pathFor(item));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    const struct {
        const char* what;
        std::function<void()> change;
        bool damagedBytes = false;
    } cases[] = {
        {"nothing changed", [] {}},
        {"written over in place, same size", [&] { writeOver(changed, flagged(0x4000, "fork").encode()); }},
        {"cut in place", [&] { writeOver(changed, flagged(0x8000, "fork").encode().left(20)); }},
        {"replaced", [&] { ASSERT_TRUE(Sidecar::write(changed, flagged(0, "other"))); }},
        {"removed", [&] { ASSERT_TRUE(QFile::remove(Sidecar::pathFor(changed))); }},
        {"a FIFO in its place",
         [&] {
             ASSERT_TRUE(QFile::remove(Sidecar::pathFor(changed)));
             ASSERT_EQ(::mkfifo(QFile::encodeName(Sidecar::pathFor(changed)).constData(), 0600), 0);
         }},
        {"bytes of another form", [] {}, true},
    };
    for (const auto& c : cases) {
        QFile::remove(Sidecar::pathFor(changed));
        ASSERT_TRUE(Sidecar::write(kept, flagged(0x8000, resourceFork(1))));
        ASSERT_TRUE(Sidecar::write(changed, flagged(0x8000, "fork")));
        ASSERT_TRUE(Sidecar::write(tailed, flagged(0x8000, resourceFork(2, "tail"))));
        QByteArray saved;
        {
            // Read an hour after the files were written: their stamps are settled.
            Clock::setFakeRealtimeNs(Clock::realtimeNs() + qint64(3600) * 1000000000);
            SidecarCache earlier;
            earlier.prefetch({kept, changed, tailed});
            saved = earlier.saved();
            Clock::setFakeRealtimeNs(std::nullopt);
        }
        c.change();
        SidecarCache restored;
        // A buffer of its own, which the fill below overwrites in place: one shared with
        // `saved` would be copied first, and the bytes restored from left as they were.
        QByteArray bytes(saved.constData(), c.damagedBytes ? saved.size() - 3 : saved.size());
        const char* const restoredFrom = bytes.constData();
        EXPECT_EQ(restored.restore(bytes, [](const QString& path) { return std::optional(path); }).isEmpty(),
                  !c.damagedBytes)
            << c.what;
        bytes.fill('\x55'); // what was restored refers to the bytes no more
        ASSERT_EQ(bytes.constData(), restoredFrom) << c.what;
        QStringList opened;
        RegularFile::setOpenWatcher([&opened](const QString& path) { opened << path; });
        restored.prefetch({kept, changed, tailed});
        RegularFile::setOpenWatcher({});
        for (const QString& item : {kept, changed, tailed})
            expectSame(restored.read(item), SidecarCache().read(item), c.what);
        EXPECT_EQ(opened.contains(Sidecar::pathFor(kept)), c.damagedBytes) << c.what;
        EXPECT_EQ(opened.contains(Sidecar::pathFor(changed)), c.damagedBytes || std::string(c.what) != "nothing changed")
            << c.what;
    }
}

// A kept record is taken only where the cache would keep those very bytes again: one
// whose sidecar is laid out otherwise, or whose fork the record says is its map's
// encoding when it is not, is dropped and its sidecar read afresh.
TEST_F(SidecarCacheTest, AKeptRecordLaidOutOtherwiseIsReadAfresh)
{
    const auto restoreClock = qScopeGuard([] { Clock::setFakeRealtimeNs(std::nullopt); });
    const QString item = writeFile("list/item", {});
    const AppleDouble sidecar = flagged(0x8000, resourceFork(1, "tail"));
    ASSERT_TRUE(Sidecar::write(item, sidecar));
    Clock::setFakeRealtimeNs(Clock::realtimeNs() + qint64(3600) * 1000000000);
    SidecarCache earlier;
    earlier.prefetch({item});
    const QByteArray saved = earlier.saved();
    Clock::setFakeRealtimeNs(std::nullopt);
    // The record's fields end with the fork's flag, then come the path and the sidecar.
    const qsizetype sidecarAt = saved.indexOf(sidecar.encode());
    ASSERT_GT(sidecarAt, 0);
    const qsizetype forkFlagAt = sidecarAt - item.size() * 2 - 1;
    ASSERT_EQ(saved[forkFlagAt], '\0') << "a fork with a tail is not its map's encoding";
    const struct {
        const char* what;
        qsizetype at;
        char value;
        bool restored;
    } cases[] = {
        {"as kept", sidecarAt, saved[sidecarAt], true},
        {"the older version", sidecarAt + 5, '\x01', false},
        {"a filler that is not zero", sidecarAt + 8, 'x', false},
        {"the fork said to be its map's encoding", forkFlagAt, '\x01', false},
    };
    for (const auto& c : cases) {
        QByteArray bytes = saved;
        bytes[c.at] = c.value;
        SidecarCache restored;
        EXPECT_EQ(restored.restore(bytes, [](const QString& path) { return std::optional(path); }).isEmpty(), c.restored)
            << c.what;
        QStringList opened;
        RegularFile::setOpenWatcher([&opened](const QString& path) { opened << path; });
        restored.prefetch({item});
        RegularFile::setOpenWatcher({});
        EXPECT_EQ(opened.contains(Sidecar::pathFor(item)), !c.restored) << c.what;
        expectSame(restored.read(item), SidecarCache().read(item), c.what);
    }
}
