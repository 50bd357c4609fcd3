#include "formats/DesktopEntry.h"

#include <gtest/gtest.h>

// What a file manager reads back from an Exec line as written to the file: the
// string escapes undone first, then the quoting.
TEST(DesktopEntryExec, ArgumentsSurviveQuotingAndReading)
{
    const QStringList cases[] = {
        {"/plain/path"},
        {"/Apps/Shelvana Menu.app/Contents/MacOS/Shelvana Menu"},
        {"/odd/\"quoted\" $HOME `cmd` back\\slash/x", "100%", "a;b|c"},
        {"/tab\there", ""},
        {"/new\nline/%F 'single' Fotos aus Köln/日本"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(',').toStdString());
        const QString written = DesktopEntry::escaped(DesktopEntry::execValue(args));
        EXPECT_FALSE(written.contains('\n'));
        EXPECT_EQ(DesktopEntry::execArguments(DesktopEntry::unescaped(written)), args);
    }
}

TEST(DesktopEntryExec, QuotingTable)
{
    const struct {
        const char* argument;
        const char* quoted;  // quotedArgument
        const char* inFile;  // escaped(quotedArgument)
    } cases[] = {
        {"/a b/c", R"("/a b/c")", R"("/a b/c")"},
        {"say \"hi\"", R"("say \"hi\"")", R"("say \\"hi\\"")"},
        {"`x` $y", R"("\`x\` \$y")", R"("\\`x\\` \\$y")"},
        {"back\\slash", R"("back\\slash")", R"("back\\\\slash")"},
        {"50% %F", R"("50%% %%F")", R"("50%% %%F")"},
        {"Köln", "\"Köln\"", "\"Köln\""},
    };
    for (const auto& c : cases) {
        const QString quoted = DesktopEntry::quotedArgument(QString::fromUtf8(c.argument));
        EXPECT_EQ(quoted, QString::fromUtf8(c.quoted)) << c.argument;
        EXPECT_EQ(DesktopEntry::escaped(quoted), QString::fromUtf8(c.inFile)) << c.argument;
    }
    EXPECT_EQ(DesktopEntry::execValue({"/a b/c"}), "\"/a b/c\"");
    EXPECT_EQ(DesktopEntry::execValue({"50%"}), "50%%");
}

TEST(DesktopEntryValue, ReadsTheDesktopEntryGroupOnly)
{
    const QString text = "# comment\n[Other]\nName=wrong\n[Desktop Entry]\nType=Application\n"
                         "Name = Trip\\sto\\\\Rome\nExec=\"/x y\" %F\n[Desktop Action a]\nExec=no\n";
    EXPECT_EQ(DesktopEntry::value(text, "Name"), "Trip to\\Rome");
    EXPECT_EQ(DesktopEntry::value(text, "Exec"), "\"/x y\" %F");
    EXPECT_EQ(DesktopEntry::value(text, "Icon"), QString());
}
