/*
 * Checks that FindOutput splits find's output into paths ended by NUL bytes, however the bytes
 * arrive. The input is cut at every position, then fed one byte at a time, then left with a last
 * path lacking its NUL, which comes out only at finish. After reset a partial path is dropped. The
 * sample paths hold a space and a newline, so only NUL may end a path.
 */
#include "search/FindOutput.h"

#include <gtest/gtest.h>

namespace {
// The sample paths are ended by NUL rather than a newline because one of them contains a newline.
const char raw[] = "/a/AlbumData.xml\0/b c/AlbumData.xml\0/new\nline/AlbumData.xml\0";
// sizeof raw counts the literal's own closing NUL; subtracting one keeps only the three NULs that
// end paths.
const QByteArray output(raw, sizeof raw - 1);
const QList<QByteArray> paths{"/a/AlbumData.xml", "/b c/AlbumData.xml", "/new\nline/AlbumData.xml"};
} // namespace

// However the output is cut into two pieces, each path comes out once and whole.
TEST(FindOutput, EveryCutGivesTheSamePaths)
{
    ASSERT_EQ(output.count('\0'), 3);
    // The cut runs up to and including the size, so both an empty first piece and an empty second
    // piece are tested.
    for (qsizetype cut = 0; cut <= output.size(); ++cut) {
        FindOutput splitter;
        QList<QByteArray> got = splitter.take(output.left(cut));
        got += splitter.take(output.mid(cut));
        got += splitter.finish();
        EXPECT_EQ(got, paths) << "cut at " << cut;
    }
}

TEST(FindOutput, ByteByByte)
{
    FindOutput splitter;
    QList<QByteArray> got;
    for (char byte : output)
        got += splitter.take(QByteArray(1, byte));
    EXPECT_EQ(got, paths);
    EXPECT_TRUE(splitter.finish().isEmpty());
}

TEST(FindOutput, ALastPathWithoutItsEndComesAtTheFinish)
{
    FindOutput splitter;
    EXPECT_EQ(splitter.take(QByteArray("/a\0/b", 5)), QList<QByteArray>{"/a"});
    EXPECT_EQ(splitter.finish(), QList<QByteArray>{"/b"});
    // A second finish yields nothing, so the held path is handed out only once.
    EXPECT_TRUE(splitter.finish().isEmpty());
}

TEST(FindOutput, ResetDropsAPartPath)
{
    FindOutput splitter;
    splitter.take("/stale/Alb");
    splitter.reset();
    EXPECT_EQ(splitter.take(QByteArray("/x\0", 3)), QList<QByteArray>{"/x"});
}
