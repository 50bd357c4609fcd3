#include "framework/AfterModal.h"

#include "WaitUntil.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A modal dialog's run; whenShown runs inside its loop, once the dialog is up.
void runModal(const std::function<void(QDialog&)>& whenShown)
{
    QDialog dialog;
    QTimer::singleShot(0, &dialog, [&] { whenShown(dialog); });
    dialog.exec();
}

// Lets the event loop run before a check that work did not run, which has no
// condition to wait for.
void settle()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace

TEST(AfterModal, WorkRunsAtOnceWhileNothingIsModal)
{
    QObject context;
    bool ran = false;
    AfterModal::run(&context, [&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(AfterModal, WorkWaitsForTheModalWindowToClose)
{
    QObject context;
    QStringList order;
    runModal([&](QDialog& dialog) {
        AfterModal::run(&context, [&] { order << "first"; });
        AfterModal::run(&context, [&] { order << "second"; });
        order << "closing";
        dialog.hide();
    });
    waitUntil([&] { return order.size() == 3; });
    EXPECT_EQ(order, QStringList({"closing", "first", "second"}));
}

TEST(AfterModal, WorkWhoseContextIsGoneIsDropped)
{
    auto context = std::make_unique<QObject>();
    bool ran = false;
    runModal([&](QDialog& dialog) {
        AfterModal::run(context.get(), [&] { ran = true; });
        context.reset();
        dialog.hide();
    });
    settle();
    EXPECT_FALSE(ran);
}

// An object work waits for holds it back as a modal window does, until it is gone.
TEST(AfterModal, WorkWaitsWhileAnObjectItWaitsForLives)
{
    QObject context;
    auto editor = std::make_unique<QObject>();
    AfterModal::waitWhileAlive(editor.get());
    QStringList order;
    AfterModal::run(&context, [&] { order << "first"; });
    AfterModal::run(&context, [&] { order << "second"; });
    settle();
    order << "gone";
    editor.reset();
    EXPECT_EQ(order, QStringList({"gone"})) << "runs after the event that ended the object";
    waitUntil([&] { return order.size() == 3; });
    EXPECT_EQ(order, QStringList({"gone", "first", "second"}));
}

// A window hidden from inside its own loop is no longer modal; work queued then
// still waits until the loop has returned, and runs before throughLoop returns.
TEST(AfterModal, WorkQueuedInsideALoopRunsOnceTheOutermostLoopHasReturned)
{
    const struct {
        const char* what;
        int depth;
    } cases[] = {
        {"one loop", 1},
        {"a loop inside another", 2},
    };
    for (const auto& c : cases) {
        QObject context;
        int loopsOpen = 0;
        int loopsOpenWhenRun = -1;
        std::function<void(int)> loop = [&](int depth) {
            AfterModal::throughLoop([&] {
                ++loopsOpen;
                runModal([&](QDialog& dialog) {
                    if (depth > 1) {
                        loop(depth - 1);
                    } else {
                        dialog.hide();
                        AfterModal::run(&context, [&] { loopsOpenWhenRun = loopsOpen; });
                    }
                    dialog.hide();
                });
                --loopsOpen;
            });
        };
        loop(c.depth);
        EXPECT_EQ(loopsOpenWhenRun, 0) << c.what;
    }
}
