// A quit request from the system ends the event loop the ordinary way; where the main
// thread is stuck and never takes it up, the signal ends the program.
#include "WaitUntil.h"
#include "platform/QuitSignals.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(QuitSignals, TerminationRequestQuitsTheEventLoop)
{
    QString reason;
    QuitSignals::install([&reason](const QString& why) {
        reason = why;
        QCoreApplication::quit();
    });
    QSignalSpy aboutToQuit(QCoreApplication::instance(), &QCoreApplication::aboutToQuit);
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    QTimer::singleShot(waitBoundMs, [] { QCoreApplication::exit(1); }); // only if the request got lost
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(aboutToQuit.size(), 1);
    EXPECT_TRUE(reason.contains("SIGTERM")) << qPrintable(reason);
}

TEST(QuitSignals, ARequestNeverTakenUpEndsTheProgramByTheSignal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QuitSignals::install([](const QString&) {});
            alarm(60); // the bound of a wait that would not end
            std::raise(SIGTERM);
            for (;;)
                pause(); // the main thread stuck: no event loop runs
        },
        ::testing::KilledBySignal(SIGTERM), "not taken up in time");
}
