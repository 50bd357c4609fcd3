// Each benchmark refuses an argument it cannot take in words, with its usage, before
// it makes anything.
#include "Command.h"
#include "TestDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The benchmarks' temporary folders go to a folder of the test's own.
class BenchArguments : public ::testing::Test {
protected:
    // The TestDir must be valid before TMPDIR is pointed at it. Whether TMPDIR was set, and its
    // value, are recorded first so TearDown can put them back.
    void SetUp() override
    {
        ASSERT_TRUE(m_temporary.isValid());
        m_hadTemporary = qEnvironmentVariableIsSet("TMPDIR");
        m_oldTemporary = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_temporary.path()));
    }
    // An old value is set again even when it was empty, and a TMPDIR that was unset is unset again
    // rather than left empty.
    void TearDown() override { m_hadTemporary ? qputenv("TMPDIR", m_oldTemporary) : qunsetenv("TMPDIR"); }

    static CommandResult run(const char* program, const QStringList& arguments)
    {
        // The program is looked up in the folder named by SHV_BENCH_DIR.
        return runCommand(QStringLiteral(SHV_BENCH_DIR "/") + program, arguments);
    }
    QStringList leftBehind() const
    {
        // Lists every entry except . and .., so an empty list means nothing was left behind.
        return QDir(m_temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

private:
    TestDir m_temporary;
    bool m_hadTemporary = false;
    QByteArray m_oldTemporary;
};

TEST_F(BenchArguments, HelpPrintsTheUsage)
{
    // All eleven benchmarks are checked: --help exits 0, and the output starts with "usage: " and
    // the program's name.
    for (const char* program :
         {"add_bench", "albumdata_bench", "drawer_bench", "menu_bench", "password_bench", "plist_bench", "quit_bench",
          "refresh_bench", "search_bench", "startup_bench", "style_bench"}) {
        const CommandResult help = run(program, {"--help"});
        EXPECT_EQ(help.exitCode, 0) << program;
        EXPECT_TRUE(help.output.startsWith(QStringLiteral("usage: %1").arg(program))) << qPrintable(help.output);
    }
}

TEST_F(BenchArguments, ABadArgumentGetsTheUsageAndLeavesNothing)
{
    const struct {
        const char* program;
        QStringList arguments;
        // why is the text expected after "program: " at the start of standard error.
        const char* why;
    } cases[] = {
        {"add_bench", {"0"}, "RUNS must be a whole number from 1, not \"0\""},
        {"add_bench", {"many"}, "RUNS must be a whole number from 1, not \"many\""},
        {"add_bench", {"3", "4"}, "too many arguments (2; at most 1)"},
        {"quit_bench", {"-1"}, "RUNS must be a whole number from 1, not \"-1\""},
        {"quit_bench", {"2", "lots"}, "ENTRIES must be a whole number from 1, not \"lots\""},
        {"refresh_bench", {"2", "100", "0"}, "LIBRARIES must be a whole number from 1, not \"0\""},
        {"startup_bench", {"99999999999"}, "RUNS must be a whole number from 1, not \"99999999999\""},
        {"menu_bench", {"--libraries"}, "LIBRARIES must be a whole number from 1, not \"--libraries\""},
        {"drawer_bench", {"10", "x"}, "FILES must be a whole number from 1, not \"x\""},
        {"search_bench", {"x"}, "FOLDERS must be a whole number from 1, not \"x\""},
        {"plist_bench", {"0"}, "MEGABYTES must be a whole number from 1, not \"0\""},
        {"password_bench", {"1"}, "too many arguments (1; at most 0)"},
        {"style_bench", {"0"}, "REPAINTS must be a whole number from 1, not \"0\""},
        {"albumdata_bench", {"--generate", "out.xml"}, "--generate takes FILE and IMAGES"},
        {"albumdata_bench", {"--generate", "out.xml", "none"}, "IMAGES must be a whole number from 1, not \"none\""},
        {"albumdata_bench", {"/no/such/AlbumData.xml"}, "\"/no/such/AlbumData.xml\" is not a file"},
    };
    for (const auto& c : cases) {
        const QString what = QStringLiteral("%1 %2").arg(c.program, c.arguments.join(' '));
        const CommandResult refused = run(c.program, c.arguments);
        // A refusal exits with status 2 and writes nothing to standard output. Standard error then
        // starts with the reason and the usage. For example, add_bench 0 gives "add_bench: RUNS
        // must be a whole number from 1, not "0"", a new line, then "usage: add_bench".
        EXPECT_EQ(refused.exitCode, 2) << qPrintable(what);
        EXPECT_TRUE(refused.output.isEmpty()) << qPrintable(what);
        EXPECT_TRUE(refused.errors.startsWith(QStringLiteral("%1: %2\nusage: %1").arg(c.program, c.why)))
            << qPrintable(what + ": " + refused.errors);
        // The temporary folder must still be empty after each refusal.
        EXPECT_EQ(leftBehind(), QStringList()) << qPrintable(what);
    }
}

} // namespace
