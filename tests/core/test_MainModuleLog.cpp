/*
 * Tests the main module's log, which writes entries only while its mode is above zero and
 * otherwise leaves the file untouched. Each written entry carries a prefix, then one tab per open
 * block, then its text and a carriage return. The fixture points the log at a fresh folder under
 * the test home and clears the shared indentation before each test. Afterwards it turns the log
 * off and resets the file and indentation, so no test's state reaches the next.
 */
#include "TestHome.h"
#include "WaitUntil.h"
#include "core/MainModuleLog.h"
#include "core/WarningLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <thread>

namespace {

class LogTest : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        // The folder is made fresh for each test, so the log starts absent unless a test writes
        // it.
        MainModule::logFile = FolderItem(makeDir("Shelvana") + "/SV Log");
        MainModule::tabLevel.clear();
    }
    void TearDown() override
    {
        // Mode, file and indentation are static and shared, so they are reset here rather than
        // left to the next test's SetUp.
        MainModule::logMode = 0;
        MainModule::logFile = FolderItem();
        MainModule::tabLevel.clear();
        TestHome::TearDown();
    }
    // The log's entries with the date and time taken off each.
    QStringList entries() const
    {
        QStringList out;
        // Reading is capped at 1 MiB, and a missing or unreadable file reads as empty text through
        // value_or.
        const QString text = QString::fromUtf8(MainModule::logFile.readAll(1 << 20).value_or(""));
        // The lazy match stops at the first ": " after the comma, so any later ": " in an entry's
        // own text stays in the entry.
        static const QRegularExpression prefix("^[^,\r]+, [^\r]+?: ");
        for (const QString& line : text.split('\r', Qt::SkipEmptyParts)) {
            const auto m = prefix.match(line);
            // A line without the prefix is kept with a marker, so the test can see where an
            // entry's own carriage return split it.
            out << (m.hasMatch() ? line.mid(m.capturedLength()) : "(no prefix)" + line);
        }
        return out;
    }
    void startLog()
    {
        // The startup entry is written under mode 1, and the expected list in
        // BlocksIndentTheEntriesBetween shows the earlier run's line gone after it; later entries
        // go in under mode 2.
        MainModule::logMode = 1;
        MainModule::makeLogEntry("Application Startup (Enter App.Open)", 1);
        MainModule::logMode = 2;
    }
};

TEST_F(LogTest, OffLeavesAnOldLogAlone)
{
    MainModule::logFile.writeAll("old run\r");
    // With the mode at zero, neither the file nor the indentation changes, even for entries that
    // open or close a block.
    MainModule::makeLogEntry("Enter RefreshList", 1);
    MainModule::makeLogEntry("Exit RefreshList", -1);
    EXPECT_EQ(MainModule::logFile.readAll(1 << 20), QByteArray("old run\r"));
    EXPECT_EQ(MainModule::tabLevel, "");
}

TEST_F(LogTest, BlocksIndentTheEntriesBetween)
{
    MainModule::logFile.writeAll("old run\r");
    startLog();
    // Tracing the depths: startup (+1) is written at no tab and leaves one. "Enter" is written at
    // one tab and leaves two. "working" is written at two, and "Exit" drops to one before it is
    // written. "(Exit App.Close)" drops to none, and "below zero" stays at none.
    MainModule::makeLogEntry("Enter RefreshList", 1);
    MainModule::makeLogEntry("working", 0);
    MainModule::makeLogEntry("Exit RefreshList", -1);
    // A carriage return inside an entry's text is written as it is, so its second half becomes a
    // line of its own with no prefix.
    MainModule::makeLogEntry("two\rlines", 0);
    MainModule::makeLogEntry("(Exit App.Close)", -1);
    MainModule::makeLogEntry("below zero", -1);
    EXPECT_EQ(entries(),
              QStringList({"Application Startup (Enter App.Open)", "\tEnter RefreshList", "\t\tworking",
                           "\tExit RefreshList", "\ttwo", "(no prefix)lines", "(Exit App.Close)", "below zero"}));
    // Every entry, the last included, ends with a carriage return.
    EXPECT_TRUE(MainModule::logFile.readAll(1 << 20)->endsWith('\r'));
}

TEST_F(LogTest, UnwritableLogDropsEntriesButKeepsIndentation)
{
    // The "missing" folder is never made, so every write fails and the file is never created.
    MainModule::logFile = FolderItem(home() + "/missing/SV Log");
    startLog();
    MainModule::makeLogEntry("Enter x", 1);
    // Indentation still advances with the failed writes: startup and "Enter x" each add one tab.
    EXPECT_EQ(MainModule::tabLevel, "\t\t");
    EXPECT_FALSE(MainModule::logFile.exists());
}

// A warning reaches the log whichever thread gives it (the hand-over's listener has
// its own); the log is written and its mode read on the main thread alone.
TEST_F(LogTest, WarningsOfEveryThreadReachTheLogWhileItIsOn)
{
    // The test installs a handler here and puts Qt's default handler back at the end, so later
    // tests' warnings do not reach the log.
    WarningLog::install();
    const struct {
        const char* what;
        bool on;
        bool otherThread;
    } cases[] = {
        {"main thread, log on", true, false},
        {"another thread, log on", true, true},
        {"another thread, log off", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty log, so a line from an earlier case cannot satisfy the
        // check.
        MainModule::logFile.writeAll({});
        MainModule::logMode = c.on ? 2 : 0;
        if (c.otherThread)
            std::thread([] { qWarning("the listener's line"); }).join();
        else
            qWarning("the listener's line");
        const QStringList expected = c.on ? QStringList{"Warning: the listener's line"} : QStringList{};
        QCoreApplication::processEvents(); // a line that should not come would have come by now
        // For the "off" case the wait ends at once; a stray line that processEvents let through
        // would make the check below fail.
        waitUntil([&] { return entries() == expected; });
        EXPECT_EQ(entries(), expected);
    }
    qInstallMessageHandler(nullptr);
}

} // namespace
