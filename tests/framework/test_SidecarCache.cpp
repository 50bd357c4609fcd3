#include "TestHome.h"

#include "framework/Sidecar.h"
#include "framework/SidecarCache.h"

#include <QFile>
#include <gtest/gtest.h>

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

// What a caller can tell of an answer.
void expectSame(const SidecarCache::Entry& a, const SidecarCache::Entry& b, const char* what)
{
    EXPECT_EQ(a.readable, b.readable) << what;
    EXPECT_EQ(a.sidecar.encode(), b.sidecar.encode()) << what;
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
        ASSERT_TRUE(Sidecar::write(items.last(), flagged(quint16(i), QByteArray(i, 'r'))));
    }

    for (const qsizetype count : {qsizetype(3), items.size()}) {
        SidecarCache ahead, oneByOne;
        ahead.prefetch(items.mid(0, count));
        for (const QString& item : items)
            expectSame(ahead.read(item), oneByOne.read(item), qPrintable(item));
    }
    SidecarCache ahead;
    ahead.prefetch(items);
    EXPECT_EQ(ahead.read(withSidecar).sidecar.finderFlags(), 0x8000);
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
    EXPECT_EQ(cache.read(item).sidecar.finderFlags(), 0x8000);
    cache.dropUnused();

    ASSERT_TRUE(Sidecar::write(item, flagged(0, QByteArray(300, 'r'))));
    cache.prefetch({item});
    EXPECT_EQ(cache.read(item).sidecar.finderFlags(), 0);
    EXPECT_EQ(cache.read(item).sidecar.resourceFork(), QByteArray(300, 'r'));
}
