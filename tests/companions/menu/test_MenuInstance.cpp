// Shelvana Menu as a program: one runs per user, and a second start hands what it
// was given to the running one and ends.
#include "StubBundles.h"
#include "TestHome.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class MenuInstanceTest : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        // The hand-over socket lives in the runtime folder: this test's own.
        const QString runtime = makeDir("runtime");
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert("XDG_RUNTIME_DIR", runtime);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    }
    void TearDown() override
    {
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
    // A start given each argument as printf's %b reads it, so that one can hold bytes
    // that are not UTF-8 (\0351 is the byte 0xE9).
    void startWithBytes(QProcess& process, const QStringList& arguments)
    {
        const QString decoding = "menu=$1; shift; for a; do set -- \"$@\" \"$(printf %b \"$a\")\"; shift; done; "
                                 "exec \"$menu\" \"$@\"";
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(home());
        process.start("/bin/sh", QStringList{"-c", decoding, "sh", program} + arguments);
        ASSERT_TRUE(process.waitForStarted());
    }

    const QString program = QStringLiteral(SHV_MENU_BUNDLE "/Contents/MacOS/Shelvana Menu");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QProcess first;
    QString log; // the running one's standard error
};

TEST_F(MenuInstanceTest, ASecondStartHandsOverAndEnds)
{
    start(first, {});
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(home() + "/runtime/Shelvana Menu.socket"); }));

    const struct {
        const char* what;
        QStringList arguments;
        QStringList logged;
    } starts[] = {
        {"files",
         {"a picture.jpg", "/elsewhere/b"},
         {"File to open: " + home() + "/a picture.jpg", "File to open: /elsewhere/b"}},
        {"a name that is not UTF-8, shown as every name is",
         {"Caf\\0351.jpg"},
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
        waitUntil([&] {
            log += QString::fromUtf8(first.readAllStandardError());
            return std::all_of(s.logged.begin(), s.logged.end(),
                               [&](const QString& line) { return log.contains(line); });
        });
        for (const QString& line : s.logged)
            EXPECT_TRUE(log.contains(line + "\n")) << qPrintable(log);
    }
    EXPECT_EQ(log.count("File to open: "), 3) << "nothing else is logged";
    EXPECT_EQ(first.state(), QProcess::Running);
}

} // namespace
