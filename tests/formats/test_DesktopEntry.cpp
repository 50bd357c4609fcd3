/*
 * Checks DesktopEntry's text handling. Arguments quoted by execValue and then escaped must come
 * back through unescaped and execArguments, and the quoting and escaping must give exact strings.
 * value must read only the [Desktop Entry] group, unwritable must name why a string cannot be
 * stored, and programExec must give a whole Exec line or a reason.
 */
#include "formats/DesktopEntry.h"

#include <gtest/gtest.h>

// What a file manager reads back from an Exec line as written to the file: the
// string escapes undone first, then the quoting.
TEST(DesktopEntryExec, ArgumentsSurviveQuotingAndReading)
{
    // The cases cover spaces, quotes, shell characters, '%', ';' and '|', an empty argument, a
    // tab, a newline and non-ASCII text, and each must survive both layers.
    const QStringList cases[] = {
        {"/plain/path"},
        {"/Apps/Shelvana Menu.app/Contents/MacOS/Shelvana Menu"},
        {"/odd/\"quoted\" $HOME `cmd` back\\slash/x", "100%", "a;b|c"},
        {"/tab\there", ""},
        {"/new\nline/%F 'single' Fotos aus Köln/日本"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(',').toStdString());
        // Writing quotes first and escapes second; the check below undoes them in the reverse
        // order.
        const QString written = DesktopEntry::escaped(DesktopEntry::execValue(args));
        // A raw line feed would end the value's line in the file, so escaping must replace it.
        EXPECT_FALSE(written.contains('\n'));
        EXPECT_EQ(DesktopEntry::execArguments(DesktopEntry::unescaped(written)), args);
    }
}

TEST(DesktopEntryExec, QuotingTable)
{
    const struct {
        const char* argument;
        const char* quoted; // quotedArgument
        const char* inFile; // escaped(quotedArgument)
    } cases[] = {
        {"/a b/c", R"("/a b/c")", R"("/a b/c")"},          {"say \"hi\"", R"("say \"hi\"")", R"("say \\"hi\\"")"},
        {"`x` $y", R"("\`x\` \$y")", R"("\\`x\\` \\$y")"}, {"back\\slash", R"("back\\slash")", R"("back\\\\slash")"},
        {"50% %F", R"("50%% %%F")", R"("50%% %%F")"},      {"Köln", "\"Köln\"", "\"Köln\""},
    };
    for (const auto& c : cases) {
        // For say "hi", quoting wraps the argument in double quotes and puts a backslash before
        // each inner quote; escaping then doubles every backslash, giving \\" in the file. Quoting
        // doubles '%' and escaping leaves it alone.
        const QString quoted = DesktopEntry::quotedArgument(QString::fromUtf8(c.argument));
        EXPECT_EQ(quoted, QString::fromUtf8(c.quoted)) << c.argument;
        EXPECT_EQ(DesktopEntry::escaped(quoted), QString::fromUtf8(c.inFile)) << c.argument;
    }
    // execValue quotes only where needed: "/a b/c" is quoted for its space, while "50%" stays bare
    // with its '%' doubled. quotedArgument, by contrast, quotes even Köln.
    EXPECT_EQ(DesktopEntry::execValue({"/a b/c"}), "\"/a b/c\"");
    EXPECT_EQ(DesktopEntry::execValue({"50%"}), "50%%");
}

TEST(DesktopEntryValue, ReadsTheDesktopEntryGroupOnly)
{
    // Name also appears in an earlier [Other] group and Exec in a later action group, so the
    // expected values show that only [Desktop Entry] keys are read.
    const QString text = "# comment\n[Other]\nName=wrong\n[Desktop Entry]\nType=Application\n"
                         "Name = Trip\\sto\\\\Rome\nExec=\"/x y\" %F\n[Desktop Action a]\nExec=no\n";
    EXPECT_EQ(DesktopEntry::value(text, "Name"), "Trip to\\Rome");
    // value undoes only the string escapes and keeps the Exec quoting as it is.
    EXPECT_EQ(DesktopEntry::value(text, "Exec"), "\"/x y\" %F");
    EXPECT_EQ(DesktopEntry::value(text, "Icon"), QString());
}

// A string value holds no raw control character: LF, tab and CR are written as
// their escapes, any other is refused with the reason, as is text that is not Unicode.
TEST(DesktopEntryValue, ControlCharactersAreEscapedOrRefused)
{
    const struct {
        const char* what;
        QString value;
        const char* refusal;
    } cases[] = {
        {"plain", "Trip to Köln", ""},
        {"escaped ones", "a\nb\tc\rd", ""},
        {"U+0001", QString("Lib") + QChar(0x01) + "rary", "the control character U+0001"},
        {"U+001F", QString(QChar(0x1F)), "the control character U+001F"},
        {"U+007F", QString("x") + QChar(0x7F), "the control character U+007F"},
        {"a lone surrogate, as a byte that is not UTF-8 reads", QString("Lib") + QChar(0xDCFF),
         "text that is not UTF-8"},
        {"a pair", QString::fromUcs4(U"\U0001F600"), ""},
    };
    for (const auto& c : cases) {
        // An empty result means the value can be written; otherwise it is the reason.
        EXPECT_EQ(DesktopEntry::unwritable(c.value), QString(c.refusal)) << c.what;
        // For accepted values only, the escaped form must itself pass, hold no raw LF, tab or CR,
        // and unescape to the original.
        if (!*c.refusal) {
            const QString written = DesktopEntry::escaped(c.value);
            EXPECT_TRUE(DesktopEntry::unwritable(written).isEmpty()) << c.what;
            EXPECT_FALSE(written.contains('\n') || written.contains('\t') || written.contains('\r')) << c.what;
            EXPECT_EQ(DesktopEntry::unescaped(written), c.value) << c.what;
        }
    }
}

TEST(DesktopEntryExec, ProgramLineStartsTheProgramOrSaysWhyNot)
{
    const struct {
        const char* what;
        QString program;
        const char* exec;    // as written to the file; "" when refused
        const char* refusal; // part of the reason
    } cases[] = {
        {"plain", "/Apps/Trip.app/Contents/MacOS/ShvLauncher", R"("/Apps/Trip.app/Contents/MacOS/ShvLauncher" %F)", ""},
        {"a space and quotes", "/a b/\"x\"", R"("/a b/\\"x\\"" %F)", ""},
        {"a '%' goes through env", "/50%/p", R"(env "/50%%/p" %F)", ""},
        {"a '=' alone needs no env", "/a=b/p", R"("/a=b/p" %F)", ""},
        {"'%' and '=' would be a variable for env", "/50%=half/p", "", "both '%' and '='"},
        {"U+0001", QString("/Lib") + QChar(0x01) + "rary.app/p", "", "the control character U+0001"},
        {"a newline is escaped", "/a\nb/p", R"("/a\nb/p" %F)", ""},
        {"relative", "bin/p", "", "not an absolute path"},
        {"empty", "", "", "not an absolute path"},
    };
    for (const auto& c : cases) {
        QString why;
        const std::optional<QString> exec = DesktopEntry::programExec(c.program, &why);
        if (*c.exec) {
            // value_or puts the reason into the compared string, so an unexpected refusal shows
            // why.
            EXPECT_EQ(exec.value_or("refused: " + why), QString::fromUtf8(c.exec)) << c.what;
        } else {
            EXPECT_FALSE(exec) << c.what;
            // The reason only has to contain the case's phrase, not match it whole.
            EXPECT_TRUE(why.contains(QString::fromUtf8(c.refusal))) << c.what << ": " << qPrintable(why);
        }
    }
}
