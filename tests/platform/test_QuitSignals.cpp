// A quit request from the system ends the event loop the ordinary way.
#include "WaitUntil.h"
#include "platform/QuitSignals.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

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
