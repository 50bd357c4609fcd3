// The information drawer on a screen whose usable part is lower than the main window
// with its content and the drawer at their least heights: 1280 x 800 device pixels at
// 1.75 device pixels to a pixel.
#include "DrawerWindowTest.h"
#include "WaitUntil.h"

#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/Menu.h"
#include "libinfo/InfoDrawer.h"
#include "libinfo/Sizer.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "mainwindow/MetalButton.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Read when the application object is made, in main: the whole run is on this screen.
const bool onSmallScreen = qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SHV_SMALL_SCREEN)
                        && qputenv("QT_SCALE_FACTOR", "1.75");

class InfoDrawerOnASmallScreen : public DrawerWindowTest {};

} // namespace

// At its least size at the area's top, at the area's foot and maximised, the window
// with the drawer stays inside the area: the drawer and the list above it are made
// shorter, a maximised window stays maximised, and hiding the drawer gives back the
// size and place from before, round after round.
TEST_F(InfoDrawerOnASmallScreen, TheDrawerAndTheListGiveWayInsideTheArea)
{
    ASSERT_TRUE(onSmallScreen);
    window->setMenuBar(Menu()->createMenuBar(window));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QRect area = window->screen()->availableGeometry();
    const QSize least = window->minimumSize().grownBy(frame());
    ASSERT_EQ(area.size(), QSize(731, 457));
    ASSERT_GT(least.height() + InfoDrawer::MinHeight, area.height()) << "the screen holds the window and the drawer";
    const struct {
        const char* what;
        QRect frame; // empty: maximised
    } cases[] = {
        {"at its least height at the area's top", QRect(area.topLeft(), least)},
        {"at the area's foot", QRect(QPoint(area.left(), area.bottom() - least.height() + 1), least)},
        {"maximised", QRect()},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(showIn(c.frame)) << c.what;
        const QRect before = window->geometry();
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(testing::Message() << c.what << ", round " << round);
            window->ShowInfo(true);
            EXPECT_TRUE(waitUntil([&] { return area.contains(window->frameGeometry()); }))
                << window->frameGeometry().top() << " + " << window->frameGeometry().height();
            EXPECT_LT(InfoDrawer()->height(), InfoDrawer::MinHeight);
            EXPECT_EQ(InfoDrawer()->geometry().bottom(), window->centralWidget()->height() - 1);
            EXPECT_EQ(window->isMaximized(), c.frame.isEmpty());
            window->ShowInfo(false);
            EXPECT_TRUE(waitUntil([&] { return window->geometry() == before; }))
                << window->geometry().left() << "," << window->geometry().top() << " " << window->geometry().width()
                << "x" << window->geometry().height() << " after " << before.left() << "," << before.top() << " "
                << before.width() << "x" << before.height();
            EXPECT_EQ(window->isMaximized(), c.frame.isEmpty());
        }
    }
}
