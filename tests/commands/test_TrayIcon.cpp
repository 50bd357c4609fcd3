// The tray icon under a real tray host (run under Xvfb with trayer): the icon is
// shown and its menu, made at each opening, is the main window's tray menu.
#include "TrayHost.h"
#include "WaitUntil.h"
#include "commands/TrayMenu.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "platform/TrayIcon.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

TEST(TrayIcon, ShownWithTheWindowsMenu)
{
    if (!waitForTray())
        GTEST_SKIP() << "no system tray on this display";
    MainModule::DockMenuPrefs = 1;
    class ListWindow* window = ListWindow();
    window->LibraryList()->AddRow(QStringList{
        QStringLiteral("Trip"), QStringLiteral("3/14/09"), QStringLiteral("2"), {}, QStringLiteral("false"), {}, {}});
    installTrayMenu();
    ASSERT_TRUE(TrayIcon::isShown());
    ASSERT_TRUE(waitForIconInTheTray());
    QMenu* menu = TrayIcon::contextMenu();
    ASSERT_TRUE(menu);
    for (int opening = 0; opening < 2; ++opening) {
        emit menu->aboutToShow();
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions().first()->text(), "Trip");
        QApplication::processEvents(); // the menu of the last opening goes
    }
    // A picture of the tray and its open menu, for review.
    menu->popup(QPoint(120, 40));
    ASSERT_TRUE(waitUntil([menu] { return menu->windowHandle() && menu->windowHandle()->isExposed(); }));
    QDir().mkpath(QStringLiteral(SHV_SHOTS));
    QGuiApplication::primaryScreen()->grabWindow(0).save(QStringLiteral(SHV_SHOTS "/tray-xvfb.png"));
    menu->hide();
    TrayIcon::remove();
    delete window;
}
