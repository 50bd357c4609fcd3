// The hand-over message: what is written reads back the same, and a message that
// claims more than it holds reads as none.
#include "framework/FileName.h"
#include "platform/handover/HandOverMessage.h"

#include <gtest/gtest.h>

namespace {

TEST(HandOverMessage, PathsReadBackAsTheyWereWritten)
{
    const QStringList lists[] = {
        {},
        {"/"},
        {"/home/u/Pictures/iPhoto Library", "/tmp/with\nline break.jpg"},
        {FileName::decode("/media/Caf\xe9 Photos"), FileName::decode("/Bad\xff\xfeName"), "/Bad??Name"},
    };
    for (const QStringList& paths : lists) {
        const std::optional<QStringList> read = HandOverMessage::read(HandOverMessage::write(paths));
        ASSERT_TRUE(read) << paths.join(' ').toStdString();
        EXPECT_EQ(*read, paths);
    }
    // Each number is four bytes, most significant first. The count 1 comes first, then the length
    // 5, then the five raw bytes of "/Caf\xe9": 4 + 4 + 5 = 13 bytes, with the byte 0xE9 kept as
    // it was.
    EXPECT_EQ(HandOverMessage::write({FileName::decode("/Caf\xe9")}), QByteArray("\0\0\0\1\0\0\0\5/Caf\xe9", 13))
        << "a name travels as its bytes";
}

TEST(HandOverMessage, MessagesThatAreNoListOfPathsReadAsNone)
{
    // The first six cases break the framing of counts and lengths; the last four are well framed
    // but hold a path that is relative, empty or contains a NUL.
    const struct {
        const char* what;
        QByteArray message;
    } cases[] = {
        {"empty", {}},
        {"a short count", QByteArray("\0\0\0", 3)},
        {"2^32-1 names in four bytes", QByteArray("\xff\xff\xff\xff", 4)},
        {"two names, one there", QByteArray("\0\0\0\2\0\0\0\2/a", 10)},
        {"a length beyond the end", QByteArray("\0\0\0\1\xff\xff\xff\xff/a", 10)},
        {"a length one too long", QByteArray("\0\0\0\1\0\0\0\3/a", 10)},
        {"bytes left over", QByteArray("\0\0\0\1\0\0\0\2/ax", 11)},
        {"a relative path", QByteArray("\0\0\0\1\0\0\0\2ab", 10)},
        {"an empty path", QByteArray("\0\0\0\1\0\0\0\0", 8)},
        {"a NUL in a path", QByteArray("\0\0\0\1\0\0\0\3/a\0", 11)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(HandOverMessage::read(c.message)) << c.what;
}

} // namespace
