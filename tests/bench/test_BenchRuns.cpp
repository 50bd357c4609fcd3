// A benchmark never waits on what nobody here can answer, and every failure says why.
#include "Command.h"
#include "StubBundles.h"
#include "TestHome.h"
#include "WaitUntil.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The benchmarks' temporary folders go to a folder of the test's own.
class BenchRuns : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        m_hadTemporary = qEnvironmentVariableIsSet("TMPDIR");
        m_oldTemporary = qgetenv("TMPDIR");
        useTemporaryFolder(makeDir("tmp"));
    }
    void TearDown() override
    {
        m_hadTemporary ? qputenv("TMPDIR", m_oldTemporary) : qunsetenv("TMPDIR");
        TestHome::TearDown();
    }

    static void useTemporaryFolder(const QString& folder) { qputenv("TMPDIR", QFile::encodeName(folder)); }
    static CommandResult run(const char* program, const QStringList& arguments)
    {
        return runCommand(QStringLiteral(SHV_BENCH_DIR "/") + program, arguments);
    }

private:
    bool m_hadTemporary = false;
    QByteArray m_oldTemporary;
};

// The benchmark's program sees only the processes the benchmark started: an iPhoto
// someone runs gets no question at the start that nobody here would answer, and the
// quit is timed.
TEST_F(BenchRuns, QuitBenchBesideARunningIPhotoEndsWithItsFigures)
{
    const QString bundle = makeStubBundle(home() + "/Applications",
                                          {.name = "iPhoto", .creator = "iPho", .identifier = "com.apple.iPhoto"});
    ForeignStub iPhoto(bundle);
    ASSERT_TRUE(waitUntil([&] { return iPhoto.isRunning(); }));
    const CommandResult quit = run("quit_bench", {"1", "3"});
    EXPECT_EQ(quit.exitCode, 0) << qPrintable(quit.errors);
    EXPECT_TRUE(quit.output.contains("    3 entries, 3 rows listed: quit median")) << qPrintable(quit.output);
    EXPECT_TRUE(iPhoto.isRunning()) << "the benchmark's program quit an iPhoto it does not own";
}

// A benchmark that cannot go on ends with status 1 and the reason, and makes nothing
// in a place of its own choosing (with $TMPDIR naming no folder, Qt's temporary folder
// is "": the current folder, or "/").
TEST_F(BenchRuns, AFailureEndsInWords)
{
    const QString missing = home() + "/missing", file = writeFile("a file", "x");
    const QString notAFolder = "no temporary folder in " + file + ": Not a directory\n";
    const QString noFolder = "no temporary folder: $TMPDIR (" + missing + ") names none\n";
    const struct {
        const char* program;
        QStringList arguments;
        QString temporaryFolder; // "" for the test's own
        QString errors;          // how standard error ends
    } cases[] = {
        {"albumdata_bench",
         {"--generate", missing + "/a.xml", "10"},
         "",
         missing + "/a.xml: No such file or directory\n"},
        {"quit_bench", {"1", "3"}, file, notAFolder},
        {"quit_bench", {"1", "3"}, missing, noFolder},
        {"add_bench", {"1"}, missing, noFolder},
        {"drawer_bench", {"10", "10"}, file, notAFolder},
        {"startup_bench", {"1"}, missing, noFolder},
        {"plist_bench", {"1"}, missing, noFolder},
        {"style_bench", {"1"}, file, notAFolder},
    };
    const QString current = QDir::currentPath();
    QDir::setCurrent(makeDir("current"));
    for (const auto& c : cases) {
        const QString what =
            QStringLiteral("%1 %2 (TMPDIR %3)").arg(c.program, c.arguments.join(' '), c.temporaryFolder);
        useTemporaryFolder(c.temporaryFolder.isEmpty() ? home() + "/tmp" : c.temporaryFolder);
        const CommandResult failed = run(c.program, c.arguments);
        EXPECT_EQ(failed.exitCode, 1) << qPrintable(what);
        EXPECT_TRUE(failed.errors.endsWith(c.errors)) << qPrintable(what + ": " + failed.errors);
        EXPECT_FALSE(QDir(missing).exists()) << qPrintable(what);
        EXPECT_EQ(listing(home() + "/current"), QStringList()) << qPrintable(what);
    }
    QDir::setCurrent(current);
}

} // namespace
