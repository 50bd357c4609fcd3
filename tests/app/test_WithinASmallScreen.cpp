// Every window of the three programs on a screen of 1024 x 768 device pixels, whose
// usable part is smaller than some windows' least sizes as designed or as their text
// makes them: the screen given by SHV_SCREEN, at the scale SHV_SCALE (the build makes
// one program for each screen tried).
#include "ProgramWindows.h"
#include "WaitUntil.h"
#include "framework/WindowPlacement.h"

#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Read when the application object is made, in main: the whole run is on this screen.
const bool onSmallScreen = qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SHV_SCREEN)
                        && qputenv("QT_SCALE_FACTOR", SHV_SCALE);

class WithinASmallScreen : public ProgramWindows {};

QString sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace

// Each window, shown, is no larger than the room the usable part of its screen holds
// with the window's frame, and can be made no larger: its least size fits there too.
TEST_F(WithinASmallScreen, NoWindowIsLargerThanTheScreensRoom)
{
    ASSERT_TRUE(onSmallScreen);
    for (const auto& c : everyWindow()) {
        SCOPED_TRACE(c.what);
        const Window window = c.make();
        window->show();
        const QSize room = WindowPlacement::room(window.get());
        const auto fits = [&] {
            const QSize least = window->minimumSize();
            return least.width() <= room.width() && least.height() <= room.height() && window->width() <= room.width()
                && window->height() <= room.height();
        };
        EXPECT_TRUE(waitUntil(fits)) << "room " << qPrintable(sizeText(room)) << ", window "
                                     << qPrintable(sizeText(window->size())) << ", least "
                                     << qPrintable(sizeText(window->minimumSize()));
    }
}
