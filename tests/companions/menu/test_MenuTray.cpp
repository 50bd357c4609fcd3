// Shelvana Menu in a real tray (run under Xvfb with trayer as the tray host): the
// icon is shown, and its menu, opened from the tray, lists the libraries with their
// markers, padlocks and thumbnails. Pictures go to build/screenshots/menu.
#include "StubBundles.h"
#include "TestHome.h"
#include "TrayHost.h"
#include "WaitUntil.h"
#include "companions/menu/LibraryItemAction.h"
#include "companions/menu/MenuDefaults.h"
#include "companions/menu/ShvMenuController.h"
#include "framework/AppStyle.h"
#include "framework/ResourceFork.h"
#include "mainwindow/LibraryRowGeometry.h"
#include "platform/Bundle.h"
#include "platform/CFPreferencesMBS.h"
#include "platform/TrayIcon.h"
#include "platform/WindowMapping.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QUrl>
#include <QWindow>
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

namespace {

// Counts the pointer button releases the window system delivers to the program's windows.
class Releases : public QObject {
public:
    Releases() { qApp->installEventFilter(this); }
    int count = 0;

private:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && watched->isWindowType())
            ++count;
        return false;
    }
};

// Whether the window system shows the menu: then it has the keys too.
bool onScreen(const QMenu* menu)
{
    return menu->isVisible() && menu->windowHandle() && menu->windowHandle()->isExposed();
}

// The longest time the program's event loop went without turning, since the watch began: a
// wait that runs out after the loop stood still for most of it says so.
class StallWatch : public QObject {
public:
    StallWatch()
    {
        sinceTick.start();
        startTimer(50);
    }
    qint64 longestMs() const { return std::max(longest, sinceTick.elapsed()); }

private:
    void timerEvent(QTimerEvent*) override { longest = std::max(longest, sinceTick.restart()); }
    QElapsedTimer sinceTick;
    qint64 longest = 0;
};

// What the program knows of the pointer, its menus and the keys, for a failed wait.
QString state(const QMenu* menu = nullptr)
{
    const QWindow* keys = QGuiApplication::focusWindow();
    const QWidget* popup = QApplication::activePopupWidget();
    QString said = QStringLiteral("buttons held %1, %2 menu open, keys with %3")
                       .arg(int(QGuiApplication::mouseButtons()))
                       .arg(popup ? (popup == menu ? "this" : "another") : "no")
                       .arg(!keys                                  ? "no window"
                            : menu && keys == menu->windowHandle() ? "the menu"
                                                                   : "another window");
    if (menu) {
        said += QStringLiteral(", the menu %1 and %2")
                    .arg(menu->isVisible() ? "shown" : "hidden")
                    .arg(menu->windowHandle() && menu->windowHandle()->isExposed() ? "exposed" : "not exposed");
    }
    return said;
}

// Runs xdotool (real pointer and keyboard events), the program's events going on meanwhile;
// answers whether it ended well, or fills why not.
bool xdotool(const QStringList& arguments, QString* why = nullptr)
{
    QProcess process;
    process.start("xdotool", arguments);
    if (!waitUntil([&process] { return process.state() == QProcess::NotRunning; })) {
        if (why)
            *why = QStringLiteral("xdotool did not end");
        return false;
    }
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    if (why) {
        *why = QStringLiteral("xdotool failed (%1): %2")
                   .arg(process.exitCode())
                   .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
    }
    return false;
}

// A real click of a pointer button (1 left, 3 right); answers whether the program has had
// every release, or says why not.
testing::AssertionResult clickAt(const QPoint& at, int clicks, int button = 1)
{
    Releases releases;
    StallWatch stalls;
    QString why;
    if (!xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "--repeat",
                  QString::number(clicks), "--delay", "100", QString::number(button)},
                 &why))
        return testing::AssertionFailure() << qPrintable(why);
    if (waitUntil([&] { return releases.count >= clicks; }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << releases.count << " of " << clicks << " releases arrived; "
                                       << qPrintable(state()) << "; the event loop stood still for up to "
                                       << stalls.longestMs() << " ms";
}

// Waits for the menu to be on the screen; says what stood in the way if it is not.
testing::AssertionResult shownOnScreen(const QMenu* menu)
{
    StallWatch stalls;
    if (waitUntil([menu] { return onScreen(menu); }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "not on screen: " << qPrintable(state(menu))
                                       << "; the event loop stood still for up to " << stalls.longestMs() << " ms";
}

// Hides the menu; answers whether the window system has taken it off the screen and the
// program has heard that it lost the keys. (Heard only after a menu opened by a click that
// followed at once, that loss makes the program close every menu it has open.)
bool hideMenu(QMenu* menu)
{
    menu->hide();
    return waitUntil([window = menu->windowHandle()] {
        return !window || (!window->isExposed() && QGuiApplication::focusWindow() != window);
    });
}

class MenuTrayTest : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        Bundle::setOwnBundle(QStringLiteral(SHV_MENU_BUNDLE));
        list = makeDir("Library/Preferences/Shelvana/SVList");
    }
    void TearDown() override
    {
        TrayIcon::remove();
        Bundle::setOwnBundle({});
        TestHome::TearDown();
    }
    QString library(const QString& name, const QColor& thumb = QColor())
    {
        const QString folder = makeDir("Libraries/" + name.section('/', -1));
        QDir().mkpath(QFileInfo(list + "/" + name).path());
        EXPECT_TRUE(QFile::link(folder, list + "/" + name));
        if (thumb.isValid()) {
            QImage picture(120, 90, QImage::Format_RGB32);
            picture.fill(thumb);
            QPainter(&picture).fillRect(30, 20, 60, 50, thumb.darker(160));
            QDir().mkpath(QFileInfo(list + "/TB_" + name).path());
            EXPECT_TRUE(picture.save(list + "/TB_" + name + ".jpg", "jpeg"));
        }
        return folder;
    }
    QString list;
};

TEST_F(MenuTrayTest, MenuOpenedFromTheTray)
{
    if (!waitForTray())
        GTEST_SKIP() << "no system tray on this display";

    const QString hawaii = library("Hawaiian Honeymoon", QColor(40, 150, 200));
    const QString rockies = library("Trips/Jeepin' The Rockies", QColor(150, 110, 80));
    library("Summer in Scotland", QColor(70, 130, 70));
    library("Family Archive");
    QFile::link(home() + "/Libraries/Gone", list + "/Old Backup");
    const QString defaultLibrary = makeDir("Pictures/iPhoto Library");
    QFile::link(defaultLibrary, list + "/iPhoto Library");
    ASSERT_TRUE(ResourceFork(list + "/Family Archive").addResource("02$argon2id$x", "ShvK", 1500));
    ASSERT_TRUE(ResourceFork(list + "/Hawaiian Honeymoon").addResource("02$argon2id$x", "ShvK", 1500));
    // iPhoto runs with the protected Hawaii library; Scotland is registered at Shelvana's quit.
    const QString iPhoto = makeStubBundle(makeDir("Applications"),
                                          {"iPhoto " + uniqueCreatorCode(), uniqueCreatorCode(), "com.apple.iPhoto"});
    const auto stubsEnd = qScopeGuard([&iPhoto] { killStubs(iPhoto); });
    ASSERT_TRUE(startStub(iPhoto, {}));
    QByteArray prefs;
    for (int line = 1; line <= 48; ++line)
        prefs += (line == 47 ? (list + "/Summer in Scotland").toUtf8() : QByteArray()) + '\r';
    writeFile("Library/Preferences/Shelvana/SV Prefs", prefs);
    CFPreferencesMBS::SetAppValue("RootDirectory", hawaii, "com.apple.iPhoto");
    CFPreferencesMBS::SetAppValue("iPhotoRecentDatabases",
                                  QVariantList{
                                      QUrl::fromLocalFile(rockies + "/AlbumData.xml").toString(QUrl::FullyEncoded)},
                                  "com.apple.iApps");
    CFPreferencesMBS::SetAppValue("LibraryPath", hawaii, "com.apple.Aperture");
    ASSERT_TRUE(CFPreferencesMBS::AppSynchronize("com.apple.iPhoto"));
    ASSERT_TRUE(CFPreferencesMBS::AppSynchronize("com.apple.iApps"));
    ASSERT_TRUE(CFPreferencesMBS::AppSynchronize("com.apple.Aperture"));

    for (const bool thumbs : {true, false}) {
        MenuDefaults::setShowThumbs(thumbs);
        ShvMenuController controller;
        controller.awakeFromNib();
        ASSERT_TRUE(TrayIcon::isShown());
        ASSERT_TRUE(waitForIconInTheTray());
        QMenu* menu = TrayIcon::contextMenu();
        ASSERT_TRUE(menu);
        menu->popup(QPoint(40, 30));
        ASSERT_TRUE(shownOnScreen(menu));
        QStringList titles;
        for (QAction* action : menu->actions()) {
            if (auto* item = qobject_cast<LibraryItemAction*>(action))
                titles << item->shownTitle();
        }
        titles.sort();
        EXPECT_EQ(titles, (QStringList{"Family Archive    ", "Hawaiian Honeymoon    ", "Old Backup (not found)",
                                       "Summer in Scotland    ", "Trips/Jeepin' The Rockies    ",
                                       "iPhoto Library (Default Library)"}));
        QDir().mkpath(QStringLiteral(SHV_SHOTS));
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QStringLiteral(SHV_SHOTS) + (thumbs ? "/tray-menu-thumbnails.png" : "/tray-menu.png"));
        ASSERT_TRUE(hideMenu(menu));
        TrayIcon::remove();
    }
}

// A click on the icon opens the menu at the pointer, built afresh as at a context
// click, once the button is up (the release chooses no item); a double click leaves
// it open.
TEST_F(MenuTrayTest, AClickOpensTheMenuAtThePointer)
{
    if (!waitForTray())
        GTEST_SKIP() << "no system tray on this display";
    library("b");
    library("A");
    ShvMenuController controller;
    controller.awakeFromNib();
    ASSERT_TRUE(waitForIconInTheTray());
    QWidget* icon = trayIconWindow();
    QMenu* menu = TrayIcon::contextMenu();
    ASSERT_TRUE(menu);
    int openings = 0;
    int closings = 0;
    QObject::connect(menu, &QMenu::aboutToShow, [&] { ++openings; });
    QObject::connect(menu, &QMenu::aboutToHide, [&] { ++closings; });

    const QPoint pointer = icon->mapToGlobal(icon->rect().center());
    ASSERT_TRUE(clickAt(pointer, 1)) << "the click did not arrive";
    ASSERT_TRUE(shownOnScreen(menu));
    EXPECT_EQ(openings, 1);
    // Below the pointer, or above it where the screen ends (trayer sits at the bottom).
    const QRect placed = menu->geometry();
    EXPECT_LE(std::abs(placed.left() - pointer.x()), 1);
    EXPECT_TRUE(std::abs(placed.top() - pointer.y()) <= 1 || std::abs(placed.bottom() + 1 - pointer.y()) <= 1)
        << "at the pointer";
    QStringList titles;
    for (QAction* action : menu->actions()) {
        if (auto* item = qobject_cast<LibraryItemAction*>(action))
            titles << item->shownTitle();
    }
    EXPECT_EQ(titles, (QStringList{"A", "b"})) << "the library items, in order";
    QDir().mkpath(QStringLiteral(SHV_SHOTS));
    QGuiApplication::primaryScreen()->grabWindow(0).save(QStringLiteral(SHV_SHOTS) + "/tray-menu-left-click.png");
    ASSERT_TRUE(hideMenu(menu));

    // The second click of a double click lands outside the menu the first one opened,
    // and neither closes it nor opens it again.
    openings = closings = 0;
    ASSERT_TRUE(clickAt(pointer, 2)) << "the clicks did not arrive";
    ASSERT_TRUE(shownOnScreen(menu)) << "open after a double click";
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(closings, 0);
    EXPECT_FALSE(menu->geometry().contains(pointer)) << "a next click is no choice of an item";
    ASSERT_TRUE(hideMenu(menu));
}

// A list far taller than the screen, with a name of 200 characters: a left or a
// right click opens the menu inside the screen, as wide as a shortened name allows,
// and the keyboard reaches its last item and its first (the menu scrolls).
TEST_F(MenuTrayTest, ALongListFitsTheScreenAndScrolls)
{
    if (!waitForTray())
        GTEST_SKIP() << "no system tray on this display";
    QApplication::setStyle(new AppStyle); // the programs' own style, whose menus scroll
    for (int k = 0; k < 305; ++k)
        library(QStringLiteral("Library %1").arg(k, 3, 10, QLatin1Char('0')));
    const QString longName = QStringLiteral("Holidays ") + QString(180, u'x') + QStringLiteral(" at the end");
    library(longName);
    // With an iPhoto to open them in, the library items are enabled.
    makeStubBundle(makeDir("Applications"), {"iPhoto " + uniqueCreatorCode(), uniqueCreatorCode(), "com.apple.iPhoto"});
    ShvMenuController controller;
    controller.awakeFromNib();
    ASSERT_TRUE(waitForIconInTheTray());
    QWidget* icon = trayIconWindow();
    QMenu* menu = TrayIcon::contextMenu();
    ASSERT_TRUE(menu);
    const QPoint pointer = icon->mapToGlobal(icon->rect().center());
    const QRect area = QGuiApplication::screenAt(pointer)->availableGeometry();

    for (const int button : {1, 3}) {
        ASSERT_TRUE(clickAt(pointer, 1, button)) << "button " << button << ": the click did not arrive";
        ASSERT_TRUE(shownOnScreen(menu)) << "button " << button;
        EXPECT_TRUE(area.contains(menu->geometry())) << "button " << button << ": inside the screen";
        EXPECT_LE(menu->width(), LibraryRowGeometry::defaultNameWidth + 80)
            << "button " << button << ": one column, names shortened";
        // The menu scrolls to the item after it has made it the active one.
        const auto reached = [menu](QAction* item) {
            return waitUntil(
                [&] { return menu->activeAction() == item && menu->rect().contains(menu->actionGeometry(item)); });
        };
        ASSERT_TRUE(xdotool({"key", "End"}));
        ASSERT_TRUE(reached(menu->actions().last())) << "End: the last item, active and in view";
        ASSERT_TRUE(xdotool({"key", "Home"}));
        ASSERT_TRUE(reached(menu->actions().first())) << "Home: the first item";
        ASSERT_TRUE(xdotool({"key", "Up"}));
        ASSERT_TRUE(reached(menu->actions().last())) << "Up from the top: the last item";
        QDir().mkpath(QStringLiteral(SHV_SHOTS));
        QGuiApplication::primaryScreen()->grabWindow(0).save(QStringLiteral(SHV_SHOTS)
                                                             + QStringLiteral("/tray-menu-long-%1.png").arg(button));
        ASSERT_TRUE(hideMenu(menu));
    }
}

} // namespace

// Opened from the icon in a panel along the screen's foot, which a window manager keeps out of
// the usable area, at a fractional scale where the toolkit's pixels name device pixels only to
// the nearest: the menu lies inside the usable area in device pixels, its foot at the panel's
// edge. The pointer is put on the icon in the X server's device pixels.
TEST_F(MenuTrayTest, OverAPanelTheMenuEndsAtItsEdge)
{
    if (!waitForTray())
        GTEST_SKIP() << "no system tray on this display";
    library("A");
    ShvMenuController controller;
    controller.awakeFromNib();
    ASSERT_TRUE(waitForIconInTheTray());
    QMenu* menu = TrayIcon::contextMenu();
    ASSERT_TRUE(menu);
    // The panel takes the icon in, and the manager keeps the panel out of the usable area.
    const auto icon = [] { return WindowMapping::clientArea(*trayIconWindow()->windowHandle()).value_or(QRect()); };
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<QRect> area = WindowMapping::workArea();
        return area && area->bottom() < icon().top();
    })) << "no usable area kept above the panel";
    const QRect area = *WindowMapping::workArea();
    const auto device = [menu] { return WindowMapping::clientArea(*menu->windowHandle()).value_or(QRect()); };
    // At the pointer on the icon, as a click there opens it.
    const QPoint centre = icon().center();
    ASSERT_TRUE(xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y())}));
    TrayIcon::popUpMenu(); // at the pointer, which the toolkit asks of the X server
    ASSERT_TRUE(shownOnScreen(menu));
    EXPECT_TRUE(waitUntil([&] { return area.contains(device()) && device().bottom() == area.bottom(); }))
        << "foot at " << device().bottom() << ", the area's at " << area.bottom();
    ASSERT_TRUE(hideMenu(menu));
}
