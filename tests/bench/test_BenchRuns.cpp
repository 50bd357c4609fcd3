// A benchmark never waits on what nobody here can answer, and every failure says why.
#include "Command.h"
#include "StubBundles.h"
#include "TestHome.h"
#include "WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace {

// The benchmarks' temporary folders go to a folder of the test's own, and their runtime
// folder (Qt's, else made in the temporary folder) to another; the variables a test sets
// for them are put back as they were.
class BenchRuns : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        for (const char* name : {"TMPDIR", "XDG_RUNTIME_DIR", "PATH", "SHV_BENCH_CALLGRIND"})
            m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        useTemporaryFolder(makeDir("tmp"));
        const QString runtime = makeDir("run");
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved)
            value ? qputenv(name, *value) : qunsetenv(name);
        TestHome::TearDown();
    }

    static void useTemporaryFolder(const QString& folder) { qputenv("TMPDIR", QFile::encodeName(folder)); }
    static CommandResult run(const char* program, const QStringList& arguments)
    {
        return runCommand(QStringLiteral(SHV_BENCH_DIR "/") + program, arguments);
    }
    QStringList leftInTemporaryFolder() const { return listing(home() + "/tmp"); }

private:
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

// How long an interrupted benchmark may take to end: its folder holds up to 115 MB,
// whose removal alone takes half a minute on a loaded machine.
constexpr int benchEndBoundMs = 4 * waitBoundMs;
// How long the startup benchmark may take to start its first program: it makes 2,000
// libraries and a home of each list shape first, some 40 s on a loaded machine.
constexpr int benchMakingBoundMs = 4 * waitBoundMs;

// The processes a process started that have not ended, as /proc shows them.
QList<qint64> runningChildrenOf(qint64 pid)
{
    QList<qint64> children;
    for (const QString& thread :
         QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(QStringLiteral("/proc/%1/task/%2/children").arg(pid).arg(thread));
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& child : file.readAll().simplified().split(' '))
                if (!child.isEmpty())
                    children << child.toLongLong();
        }
    }
    return children;
}

bool hasEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype state = line.lastIndexOf(')') + 2;
    return state >= 2 && state < line.size() && (line[state] == 'Z' || line[state] == 'X');
}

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

// The offscreen platform's notes on calls it does not support (one at each window
// shown) stay out of the figures: one line at the end says what was left out.
TEST_F(BenchRuns, PlatformNotesAreLeftOutOfTheFigures)
{
    const CommandResult quit = run("quit_bench", {"1", "3"});
    EXPECT_EQ(quit.exitCode, 0) << qPrintable(quit.errors);
    EXPECT_FALSE(quit.errors.contains("This plugin does not support")) << qPrintable(quit.errors);
    EXPECT_EQ(quit.errors.count("Left out: Qt's platform plugin said it does not support "), 1)
        << qPrintable(quit.errors);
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

// An interrupt (Ctrl+C, SIGTERM) while the benchmark makes its libraries or times a
// program ends the programs it started, leaves nothing in the temporary folder, and
// ends the benchmark as the signal would have.
TEST_F(BenchRuns, AnInterruptedBenchmarkLeavesNothingBehind)
{
    const struct {
        int signal;
        bool timing; // a program of its own runs when the signal comes
    } cases[] = {{SIGINT, false}, {SIGTERM, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(sigabbrev_np(c.signal)) + (c.timing ? ", timing a program" : ", making"));
        QProcess bench;
        bench.start(SHV_BENCH_DIR "/startup_bench", {"1"});
        ASSERT_TRUE(bench.waitForStarted(waitBoundMs));
        const qint64 pid = bench.processId();
        QList<qint64> started;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                started = runningChildrenOf(pid);
                return c.timing ? !started.isEmpty() : !leftInTemporaryFolder().isEmpty();
            },
            benchMakingBoundMs));
        ::kill(pid_t(pid), c.signal);
        ASSERT_TRUE(bench.waitForFinished(benchEndBoundMs));
        EXPECT_EQ(bench.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(bench.exitCode(), c.signal);
        EXPECT_TRUE(bench.readAllStandardError().contains("startup_bench: stopping, removing "))
            << "the interrupt is answered before the programs are ended and the folders removed";
        EXPECT_EQ(leftInTemporaryFolder(), QStringList());
        for (const qint64 program : started)
            EXPECT_TRUE(waitUntil([program] { return hasEnded(program); })) << program;
    }
}

// The instruction counts' folder is made when missing; where they cannot be had (no
// valgrind, no folder), the benchmark says why before it makes anything.
TEST_F(BenchRuns, InstructionsAreCountedOrTheBenchmarkSaysWhyNot)
{
    const QString profiles = home() + "/profiles/startup";
    qputenv("SHV_BENCH_CALLGRIND", QFile::encodeName(profiles));
    const bool valgrind = haveTool("valgrind");
    if (valgrind) {
        QProcess bench;
        bench.start(SHV_BENCH_DIR "/startup_bench", {"1"});
        ASSERT_TRUE(waitUntil([&] { return !leftInTemporaryFolder().isEmpty(); }));
        EXPECT_TRUE(QDir(profiles).exists());
        ::kill(pid_t(bench.processId()), SIGTERM);
        ASSERT_TRUE(bench.waitForFinished(benchEndBoundMs));
    } else {
        std::printf("the folder made when missing: not seen, valgrind is not installed\n");
    }

    const QString file = writeFile("a file", "x");
    const struct {
        const char* what;
        QString path;   // $PATH
        QString folder; // for the profiles
        QString errors; // how standard error ends
    } cases[] = {
        {"no valgrind", makeDir("no tools"), home() + "/unmade",
         "no instructions can be counted: valgrind is not installed (the package valgrind: scripts/install-deps "
         "valgrind)\n"},
        {"no folder", qEnvironmentVariable("PATH"), file + "/profiles",
         "no instructions can be counted: the folder for the profiles, " + file
             + "/profiles, cannot be made: Not a directory\n"},
    };
    for (const auto& c : cases) {
        if (c.path != home() + "/no tools" && !valgrind) {
            std::printf("skipped \"%s\": valgrind is not installed\n", c.what);
            continue;
        }
        qputenv("PATH", QFile::encodeName(c.path));
        qputenv("SHV_BENCH_CALLGRIND", QFile::encodeName(c.folder));
        const CommandResult refused = run("startup_bench", {"1"});
        EXPECT_EQ(refused.exitCode, 1) << c.what;
        EXPECT_TRUE(refused.errors.endsWith(c.errors)) << c.what << ": " << qPrintable(refused.errors);
        EXPECT_FALSE(QFileInfo::exists(home() + "/unmade")) << c.what;
        EXPECT_EQ(leftInTemporaryFolder(), QStringList()) << c.what;
    }
}

// The heap counter the memory runs preload counts what a program holds: a block given
// back or resized is counted once, and a resize that fails leaves the count as it was.
TEST_F(BenchRuns, TheHeapCounterCountsTheBlocksHeld)
{
    if (!haveTool("python3"))
        GTEST_SKIP() << "python3 is not installed";
    const char* program = R"(
import ctypes
c = ctypes.CDLL(None)
c.malloc.restype = c.realloc.restype = ctypes.c_void_p
c.malloc.argtypes = [ctypes.c_size_t]
c.realloc.argtypes = [ctypes.c_void_p, ctypes.c_size_t]
c.free.argtypes = [ctypes.c_void_p]
mb = 1 << 20
before = c.shvBenchPeakHeapKb()
for _ in range(2):
    c.free(c.malloc(32 * mb))
grown = c.realloc(c.malloc(32 * mb), 64 * mb)
assert c.realloc(grown, 1 << 62) is None
c.free(grown)
print((c.shvBenchPeakHeapKb() - before) // 1024)
)";
    const QFileInfo counter(QStringLiteral(SHV_HEAP_COUNTER));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_LIBRARY_PATH", counter.path());
    environment.insert("LD_PRELOAD", counter.fileName());
    const CommandResult counted = runCommand("python3", {"-c", program}, environment);
    ASSERT_EQ(counted.exitCode, 0) << qPrintable(counted.errors);
    // Over the interpreter's own peak: what it held when the blocks were made, which is less.
    EXPECT_NEAR(counted.output.trimmed().toInt(), 64, 1) << "MB counted at the peak";
}

} // namespace
