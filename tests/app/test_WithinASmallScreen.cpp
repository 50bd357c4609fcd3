// Every window of the three programs on a screen of 1024 x 768 device pixels, whose
// usable part is smaller than some windows' least sizes as designed or as their text
// makes them: the screen given by SHV_SCREEN, at the scale SHV_SCALE (the build makes
// one program for each screen tried).
#include "ProgramWindows.h"
#include "WaitUntil.h"
#include "framework/WindowPlacement.h"

#include <QScreen>
#include <QWidget>
#include <QtMath>
#include <gtest/gtest.h>

namespace {

// Read when the application object is made, in main: the whole run is on this screen.
const bool onSmallScreen = qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SHV_SCREEN)
                        && qputenv("QT_SCALE_FACTOR", SHV_SCALE);

class WithinASmallScreen : public ProgramWindows {};

constexpr QSize deviceScreen{1024, 768};

QString sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// The device pixels a window of `size` covers, any part of one counted whole.
QSize deviceSize(QSize size, qreal ratio)
{
    return {qCeil(size.width() * ratio), qCeil(size.height() * ratio)};
}

} // namespace

// Each window, shown, is no larger than the room the usable part of its screen holds
// with the window's frame, and can be made no larger: its least size fits there too,
// and so do both in the screen's device pixels (the screen has no frames here).
TEST_F(WithinASmallScreen, NoWindowIsLargerThanTheScreensRoom)
{
    ASSERT_TRUE(onSmallScreen);
    const auto within = [](QSize size, QSize room) {
        return size.width() <= room.width() && size.height() <= room.height();
    };
    for (const auto& c : everyWindow()) {
        SCOPED_TRACE(c.what);
        const Window window = c.make();
        window->show();
        const QSize room = WindowPlacement::room(window.get());
        const qreal ratio = window->devicePixelRatioF();
        const auto fits = [&] {
            return within(window->minimumSize(), room) && within(window->size(), room)
                && within(deviceSize(window->minimumSize(), ratio), deviceScreen)
                && within(deviceSize(window->size(), ratio), deviceScreen);
        };
        EXPECT_TRUE(waitUntil(fits)) << "room " << qPrintable(sizeText(room)) << ", window "
                                     << qPrintable(sizeText(window->size())) << " ("
                                     << qPrintable(sizeText(deviceSize(window->size(), ratio)))
                                     << " device pixels), least " << qPrintable(sizeText(window->minimumSize()));
    }
}
