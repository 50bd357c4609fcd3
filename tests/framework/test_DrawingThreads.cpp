// Qt's drawing waits for parts it hands to a pool's threads: once the pool's threads are
// kept, the drawing is done where the system starts no thread; where it starts none at
// all, the count says so. Each case that limits the process runs in a child of its own,
// which ends at once if the drawing waits (the bound of a wait that would not end).
#include "NoRoomForThreads.h"
#include "framework/DrawingThreads.h"

#include <QImage>
#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class DrawingThreadsTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

} // namespace

TEST_F(DrawingThreadsTest, KeptThreadsDoTheWorkWhereNoThreadCanBeMade)
{
    EXPECT_EXIT(
        {
            QThreadPool pool;
            const int kept = DrawingThreads::keep(&pool);
            leaveNoRoomForThreads();
            QSemaphore done;
            constexpr int parts = 16;
            for (int i = 0; i < parts; ++i)
                pool.start([&done] { done.release(); });
            done.acquire(parts);
            _exit(kept >= 1 && kept == pool.maxThreadCount() ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(DrawingThreadsTest, WhereNoThreadStartsNoneIsCountedAndTheProgramSaysSo)
{
    EXPECT_EXIT(
        {
            leaveNoRoomForThreads();
            QThreadPool pool;
            if (DrawingThreads::keep(&pool) != 0)
                _exit(3);
            _exit(DrawingThreads::keepShared(QStringLiteral("Shelvana")) ? 4 : 0);
        },
        ::testing::ExitedWithCode(0), "Shelvana cannot start: the system would not start a thread");
}

// Qt splits a large fill into parts for its shared pool's threads.
TEST_F(DrawingThreadsTest, ALargeFillIsDrawnWhereNoThreadCanBeMade)
{
    EXPECT_EXIT(
        {
            QImage picture(2000, 2000, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::white);
            if (!DrawingThreads::keepShared(QStringLiteral("Shelvana")))
                _exit(3);
            leaveNoRoomForThreads();
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(QColor(20, 40, 200, 128));
            painter.drawEllipse(QRect(10, 10, 1980, 1980));
            painter.end();
            _exit(picture.pixel(1000, 1000) != qRgb(255, 255, 255) ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}
