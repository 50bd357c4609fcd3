// Shelvana Menu as a program: one runs per user, and a second start hands what it
// was given to the running one and ends.
#include "StubBundles.h"
#include "TestHome.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

class MenuInstanceTest : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        // The hand-over socket lives in the runtime folder: this test's own.
        const QString runtime = makeDir("runtime");
        // The runtime folder is made readable, writable and searchable by its owner only, as the
        // XDG base directory spec requires of it.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert("XDG_RUNTIME_DIR", runtime);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    }
    void TearDown() override
    {
        // Killing a first instance that is still running keeps it from outliving the test and
        // holding the socket in the next test's home.
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished();
        }
        TestHome::TearDown();
    }
    void start(QProcess& process, const QStringList& arguments)
    {
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(home());
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForStarted());
    }
    // A start whose arguments are bytes, some not UTF-8, which QProcess's text arguments
    // cannot carry: the child executes the program with them itself, as its last step
    // before QProcess would, with no shell between.
    void startWithBytes(QProcess& process, const QList<QByteArray>& arguments)
    {
        // Held owns every byte string, and argv and envp point into it, so held must not change
        // after the pointers are taken; the shared pointer keeps all three alive inside the
        // modifier.
        struct Exec {
            QList<QByteArray> held;
            std::vector<char*> argv, envp;
        };
        auto exec = std::make_shared<Exec>();
        exec->held << QFile::encodeName(program) << arguments;
        // Argc counts the program path plus the arguments, so entries before it go to argv and the
        // environment strings after it go to envp.
        const qsizetype argc = exec->held.size();
        for (const QString& variable : environment.toStringList())
            exec->held << variable.toLocal8Bit();
        for (qsizetype i = 0; i < exec->held.size(); ++i)
            (i < argc ? exec->argv : exec->envp).push_back(exec->held[i].data());
        // Execve needs both arrays ended by a null pointer.
        exec->argv.push_back(nullptr);
        exec->envp.push_back(nullptr);
        process.setWorkingDirectory(home());
        // Execve replaces the child, so the empty argument list given to start below is never
        // used, and the environment comes from envp rather than setProcessEnvironment.
        process.setChildProcessModifier([exec] { execve(exec->argv[0], exec->argv.data(), exec->envp.data()); });
        process.start(program, {});
        ASSERT_TRUE(process.waitForStarted());
    }

    const QString program = QStringLiteral(SHV_MENU_BUNDLE "/Contents/MacOS/Shelvana Menu");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QProcess first;
    // It accumulates across the cases, because each read drains standard error and earlier lines
    // would otherwise be lost.
    QString log; // the running one's standard error
};

TEST_F(MenuInstanceTest, ASecondStartHandsOverAndEnds)
{
    start(first, {});
    // The socket appearing marks the first instance as ready to take hand-overs.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(home() + "/runtime/Shelvana Menu.socket"); }));

    const struct {
        const char* what;
        QList<QByteArray> arguments;
        QStringList logged;
    } starts[] = {
        {"files",
         {"a picture.jpg", "/elsewhere/b"},
         {"File to open: " + home() + "/a picture.jpg", "File to open: /elsewhere/b"}},
        {"a name that is not UTF-8, shown as every name is",
         {"Caf\xE9.jpg"},
         {"File to open: " + home() + "/Caf\\xE9.jpg"}},
        {"nothing to hand over", {}, {}},
    };
    for (const auto& s : starts) {
        SCOPED_TRACE(s.what);
        QProcess second;
        startWithBytes(second, s.arguments);
        EXPECT_TRUE(waitUntil([&second] { return second.state() == QProcess::NotRunning; })) << "the second start ends";
        EXPECT_EQ(second.exitCode(), 0);
        const QByteArray complaints = second.readAllStandardError();
        EXPECT_TRUE(complaints.isEmpty()) << complaints.constData();
        // The wait's result is ignored; the checks below report any missing line together with the
        // whole log.
        waitUntil([&] {
            log += QString::fromUtf8(first.readAllStandardError());
            return std::all_of(s.logged.begin(), s.logged.end(),
                               [&](const QString& line) { return log.contains(line); });
        });
        for (const QString& line : s.logged)
            EXPECT_TRUE(log.contains(line + "\n")) << qPrintable(log);
    }
    // Three is the two lines of the first case plus the one of the second; the empty case adds
    // none.
    EXPECT_EQ(log.count("File to open: "), 3) << "nothing else is logged";
    EXPECT_EQ(first.state(), QProcess::Running);
}

} // namespace
