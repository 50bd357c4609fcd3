/*
 * Checks three helpers with tables of cases: split, which cuts text into lines; decodeStrict,
 * which turns bytes into text only when they are valid UTF-8; and indexOf, which gives fixed
 * positions for named entries.
 */
#include "formats/SvPrefsLines.h"

#include <gtest/gtest.h>

using namespace SvPrefsLines;

TEST(SvPrefsLines, LineEndsTable)
{
    // Under CarriageReturn only \r ends a line, so a \n stays inside its line; under Any, \r\n is
    // one end but \n\r is two. A trailing end leaves an empty last piece, and empty text gives one
    // empty piece.
    const struct {
        const char* what;
        QString text;
        LineEnds ends;
        QStringList pieces;
    } cases[] = {
        {"carriage returns", "a\rb\r", LineEnds::CarriageReturn, {"a", "b", ""}},
        {"a line feed stays in its line", "a\nb\rc", LineEnds::CarriageReturn, {"a\nb", "c"}},
        {"line feeds only: one line", "a\nb\nc\n", LineEnds::CarriageReturn, {"a\nb\nc\n"}},
        {"both together keep the feed", "a\r\nb", LineEnds::CarriageReturn, {"a", "\nb"}},
        {"any: both together are one end", "a\r\nb\nc\rd", LineEnds::Any, {"a", "b", "c", "d"}},
        {"any: a feed before a return is two ends", "a\n\rb", LineEnds::Any, {"a", "", "b"}},
        {"any: ends in a row", "\r\r\n\n", LineEnds::Any, {"", "", "", ""}},
        {"any: ended by both", "a\r\n", LineEnds::Any, {"a", ""}},
        {"any: no end", "a b", LineEnds::Any, {"a b"}},
        {"empty text", "", LineEnds::CarriageReturn, {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split(c.text, c.ends), c.pieces) << c.what;
}

TEST(SvPrefsLines, StrictDecodingRefusesWhatIsNoUtf8)
{
    const struct {
        const char* what;
        QByteArray bytes;
        // nullopt means the bytes were refused, as for a Latin-1 byte or a sequence cut off at the
        // end; empty bytes give an empty string, not nullopt.
        std::optional<QString> text;
    } cases[] = {
        {"plain", "/Applications/iPhoto.app\r", QStringLiteral("/Applications/iPhoto.app\r")},
        {"accented",
         "Bl\xc3\xbc"
         "ten\r",
         QStringLiteral("Blüten\r")},
        {"Latin-1 byte",
         "Bl\xfc"
         "ten\r",
         std::nullopt},
        {"cut sequence at the end", "ab\xc3", std::nullopt},
        {"empty", "", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeStrict(c.bytes), c.text) << c.what;
}

TEST(SvPrefsLines, CompanionIndexIsOneLess)
{
    EXPECT_EQ(indexOf(IPhotoApp), 2);
    EXPECT_EQ(indexOf(RegisterOnQuitLib), 46);
    EXPECT_EQ(indexOf(ApertureApp), 47);
}
