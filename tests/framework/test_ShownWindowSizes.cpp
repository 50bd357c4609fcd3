// A window given a new size while it shows, under a window manager on a display of its
// own (openbox, started before the test) at the desktop's scale factor of the run: it has
// the new size to the device pixel on the X server, as a new window of that one size has
// it (which the manager takes as asked), whether it is a window of one size that takes
// another or a window placed anew; and a window placed before it first shows has it too.
#include "DeviceSize.h"
#include "WaitUntil.h"
#include "framework/FixedSizeWindows.h"
#include "framework/WindowPlacement.h"

#include <QGuiApplication>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

TEST(ShownWindowSizes, AWindowGivenANewSizeWhileItShowsHasItAsANewWindowDoes)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    FixedSizeWindows::follow();
    const struct {
        const char* what;
        std::function<void(QWidget&, QSize)> give;
    } ways[] = {
        {"of one size", [](QWidget& window, QSize size) { window.setFixedSize(size); }},
        {"placed",
         [](QWidget& window, QSize size) { WindowPlacement::placeWindow(&window, window.geometry().topLeft(), size); }},
    };
    // Sizes that are odd in device pixels at a scale of 1.5 or 1.75, or both.
    const struct {
        const char* what;
        QSize from, to;
    } changes[] = {
        {"grown", {390, 360}, {397, 370}},
        {"grown in width alone", {390, 371}, {399, 371}},
        {"shrunk", {420, 400}, {399, 371}},
        {"shrunk in height alone", {397, 400}, {397, 370}},
    };
    for (const auto& change : changes) {
        QSize asked;
        {
            QWidget window;
            window.setFixedSize(change.to);
            window.show();
            ASSERT_TRUE(waitUntilExposed(&window));
            asked = deviceSize(window);
        }
        for (const auto& way : ways) {
            SCOPED_TRACE(QStringLiteral("a window %1, %2").arg(way.what, change.what).toStdString());
            const auto hasIt = [&asked](const QWidget& window) {
                EXPECT_TRUE(waitUntil([&] { return deviceSize(window) == asked; }))
                    << qPrintable(shownSize(deviceSize(window))) << " device pixels, a new window of one size "
                    << qPrintable(shownSize(asked));
            };
            {
                QWidget made;
                way.give(made, change.to);
                made.show();
                ASSERT_TRUE(waitUntilExposed(&made));
                SCOPED_TRACE("made at the size");
                hasIt(made);
            }
            QWidget window;
            way.give(window, change.from);
            window.show();
            ASSERT_TRUE(waitUntilExposed(&window));
            way.give(window, change.to);
            SCOPED_TRACE("given the size while it shows");
            hasIt(window);
        }
    }
}
