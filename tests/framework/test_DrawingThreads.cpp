// Qt's drawing waits for parts it hands to a pool's threads: once the pool's threads are
// kept, the drawing is done where the system starts no thread; where it starts none at
// all, the count says so. Each case that limits the process runs in a child of its own,
// which ends at once if the drawing waits (the bound of a wait that would not end).
#include "NoRoomForThreads.h"
#include "framework/CannotStart.h"
#include "framework/DrawingThreads.h"

#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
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
            const int kept = DrawingThreads::start(&pool, QThread::idealThreadCount());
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
            if (DrawingThreads::start(&pool, QThread::idealThreadCount()) != 0)
                _exit(3);
            // Stands in for the display's notice: the text it would show, marked.
            CannotStart::setNotice(
                [](const QString& text) { std::fprintf(stderr, "shown: %s\n", qUtf8Printable(text)); });
            _exit(DrawingThreads::startShared(QStringLiteral("Shelvana")) ? 4 : 0);
        },
        ::testing::ExitedWithCode(0),
        "Shelvana cannot start: the system would not start a thread.*shown: Shelvana cannot start: the system would "
        "not start a thread");
}

// Qt splits a large fill into parts for its shared pool's threads: all of them kept, or
// the one kept for a window's start.
TEST_F(DrawingThreadsTest, ALargeFillIsDrawnWhereNoThreadCanBeMade)
{
    for (const DrawingThreads::Start start : {DrawingThreads::Start::All, DrawingThreads::Start::OneFirst}) {
        EXPECT_EXIT(
            {
                QImage picture(2000, 2000, QImage::Format_ARGB32_Premultiplied);
                picture.fill(Qt::white);
                if (!DrawingThreads::startShared(QStringLiteral("Shelvana"), start))
                    _exit(3);
                leaveNoRoomForThreads();
                QPainter painter(&picture);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setBrush(QColor(20, 40, 200, 128));
                painter.drawEllipse(QRect(10, 10, 1980, 1980));
                painter.end();
                _exit(picture.pixel(1000, 1000) != qRgb(255, 255, 255) ? 0 : 4);
            },
            ::testing::ExitedWithCode(0), "")
            << (start == DrawingThreads::Start::All ? "all kept" : "one kept first");
    }
}

// A pool kept one thread first and then the rest, where the system starts more threads
// and where it starts none: the threads that run do the work, the count is theirs, and
// the pool's end waits for no thread that never started.
TEST_F(DrawingThreadsTest, APoolKeptInTwoStepsCountsTheThreadsThatRun)
{
    constexpr int wanted = 4;
    const struct {
        const char* name;
        bool roomLeft;
        int kept;
    } cases[] = {{"room for them", true, wanted}, {"room for none", false, 1}};
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                auto* pool = new QThreadPool;
                const int first = DrawingThreads::start(pool, 1);
                if (c.roomLeft)
                    alarm(noRoomBoundS);
                else
                    leaveNoRoomForThreads();
                const int all = DrawingThreads::start(pool, wanted, first);
                QSemaphore done;
                constexpr int parts = 16;
                for (int i = 0; i < parts; ++i)
                    pool->start([&done] { done.release(); });
                done.acquire(parts);
                const int counted = pool->maxThreadCount();
                delete pool;
                _exit(first == 1 && all == c.kept && counted == c.kept ? 0 : 3);
            },
            ::testing::ExitedWithCode(0), "")
            << c.name;
    }
}

// The window's start draws with the one kept thread; once it has been drawn, the shared
// pool keeps as many as it would make by itself.
TEST_F(DrawingThreadsTest, TheSharedPoolKeepsTheRestOnceTheWindowIsDrawn)
{
    EXPECT_EXIT(
        {
            alarm(noRoomBoundS);
            QThreadPool* pool = QThreadPool::globalInstance();
            const int wanted = pool->maxThreadCount();
            if (!DrawingThreads::startShared(QStringLiteral("Shelvana"), DrawingThreads::Start::OneFirst))
                _exit(2);
            const int first = pool->maxThreadCount();
            QWidget window;
            window.resize(300, 200);
            window.show();
            DrawingThreads::startSharedRestOnceDrawn(&window);
            // A loop that waits between turns, as the program's does (the alarm bounds it).
            QEventLoop loop;
            QTimer poll;
            poll.callOnTimeout([&] {
                if (pool->maxThreadCount() == wanted)
                    loop.quit();
            });
            poll.start(10);
            loop.exec();
            _exit(first == 1 ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}
