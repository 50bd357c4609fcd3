#include "platform/TrayIcon.h"

#include "framework/MenuPlacement.h"
#include "platform/WindowMapping.h"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>
#include <optional>

namespace {

QPointer<QSystemTrayIcon> tray;
QPointer<QMenu> trayMenu;

void popUpNow()
{
    if (trayMenu && !trayMenu->isVisible())
        trayMenu->popup(QCursor::pos());
}

// The tray's menu goes where menus go (MenuPlacement), whoever opens it: a click on
// the icon, or the tray's own context click. Qt keeps a popup inside the screen, but
// one taller than the room above the pointer lands on the pointer, and a tall one may
// cover the desktop's panels.
class MenuPlacer : public QObject {
public:
    using QObject::QObject;

    // Before the menu is measured: as tall as the usable area at most (it scrolls beyond).
    static void limitHeight(QMenu* menu)
    {
        const QRect area = MenuPlacement::area(WindowPlacement::desktopScreens(), QCursor::pos());
        menu->setMaximumHeight(area.isEmpty() ? QWIDGETSIZE_MAX : area.height());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* menu = static_cast<QMenu*>(watched);
            menu->move(MenuPlacement::place(WindowPlacement::desktopScreens(), QCursor::pos(), menu->size()).topLeft());
            // The toolkit gives the window system its own place as the window shows.
            QWindow* native = menu->windowHandle();
            if (native && native != m_native) {
                m_native = native;
                connect(native, &QWindow::visibleChanged, this, [menu](bool visible) {
                    if (visible)
                        placeInDevicePixels(*menu);
                });
            }
        }
        return false;
    }

private:
    // Where the window system tells the usable area in device pixels, the menu is placed in
    // them: at a fractional scale the toolkit's pixels reach the panel's edge only to the
    // nearest device pixel, and may cover the panel's first.
    static void placeInDevicePixels(const QMenu& menu)
    {
        const QWindow* native = menu.windowHandle();
        const std::optional<QRect> workArea = WindowMapping::workArea();
        if (!native || !workArea)
            return;
        const qreal ratio = menu.devicePixelRatioF();
        const auto inDevice = [ratio](QPoint point, QPoint corner) {
            return corner + (QPointF(point - corner) * ratio).toPoint();
        };
        QList<WindowPlacement::Screen> screens;
        for (const WindowPlacement::Screen& screen : WindowPlacement::desktopScreens()) {
            const QRect whole(screen.geometry.topLeft(), (QSizeF(screen.geometry.size()) * ratio).toSize());
            screens.append({whole, whole.intersected(*workArea)});
        }
        const QScreen* under = QGuiApplication::screenAt(QCursor::pos());
        const QPoint corner = under ? under->geometry().topLeft() : QPoint();
        const QSize size = (QSizeF(menu.size()) * ratio).toSize();
        WindowMapping::moveClientArea(*native,
                                      MenuPlacement::place(screens, inDevice(QCursor::pos(), corner), size).topLeft());
    }

    QPointer<QWindow> m_native;
};

// Waits for the button of a click to come up: a menu opened at the press would
// take the release as the end of a choice.
class ReleaseWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            QTimer::singleShot(0, &popUpNow);
            deleteLater();
        }
        return false;
    }
};

QPointer<ReleaseWatch> releaseWatch;
bool openedByClick = false;

// The second press of a double click on the icon lands outside the menu its first
// click opened, where a press closes a menu: that press (and the double click Qt makes
// of it) belongs to the click that opened the menu, so it is kept from the menu. Whether
// the window system has given the menu the pointer yet or not, the press reaches one of
// the program's windows; its time is the window system's, so a busy program still tells
// a double click from two clicks.
class SecondPressKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWindowType()
            || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick))
            return false;
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton || !tray || !tray->geometry().contains(press->globalPosition().toPoint()))
            return false;
        const bool second = event->type() == QEvent::MouseButtonDblClick
                         || press->timestamp() - lastPress
                                < ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        if (event->type() == QEvent::MouseButtonPress)
            lastPress = press->timestamp();
        return second && openedByClick && trayMenu && trayMenu->isVisible();
    }

private:
    ulong lastPress = 0;
};

} // namespace

namespace TrayIcon {

bool install(const QIcon& icon, const QString& toolTip, std::function<QMenu*()> menu, std::function<void()> clicked)
{
    if (tray || !QSystemTrayIcon::isSystemTrayAvailable())
        return bool(tray);
    tray = new QSystemTrayIcon(icon);
    tray->setToolTip(toolTip);
    trayMenu = new QMenu;
    trayMenu->installEventFilter(new MenuPlacer(trayMenu));
    trayMenu->setToolTipsVisible(true); // a shortened title has its whole text there
    // The menu shows the actions of the menu made for this opening; they go with it
    // when the next opening replaces it.
    QObject::connect(trayMenu, &QMenu::aboutToShow, trayMenu, [menu = std::move(menu)] {
        trayMenu->clear();
        if (QMenu* built = menu())
            trayMenu->addActions(built->actions());
        MenuPlacer::limitHeight(trayMenu);
    });
    QObject::connect(tray, &QSystemTrayIcon::activated, tray, [clicked = std::move(clicked)](auto reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            clicked();
    });
    QObject::connect(trayMenu, &QMenu::aboutToHide, trayMenu, [] { openedByClick = false; });
    qApp->installEventFilter(new SecondPressKeeper(tray));
    tray->setContextMenu(trayMenu);
    tray->show();
    return true;
}

bool isShown()
{
    return tray && tray->isVisible();
}

bool usesDBusMenu()
{
    // The same test Qt makes when it chooses how to show the tray icon.
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(watcher))
        return false;
    // Asked with a short bound: a watcher that does not answer means no tray through it.
    QDBusMessage get = QDBusMessage::createMethodCall(watcher, QStringLiteral("/StatusNotifierWatcher"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << watcher << QStringLiteral("IsStatusNotifierHostRegistered");
    constexpr int answerMs = 2000;
    const QDBusMessage reply = bus.call(get, QDBus::Block, answerMs);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
        && reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

QMenu* contextMenu()
{
    return tray ? trayMenu.data() : nullptr;
}

void popUpMenu()
{
    if (!tray || !trayMenu || trayMenu->isVisible() || releaseWatch)
        return;
    openedByClick = true;
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return popUpNow();
    releaseWatch = new ReleaseWatch(qApp);
    qApp->installEventFilter(releaseWatch);
}

void remove()
{
    delete tray;
    delete trayMenu;
}

} // namespace TrayIcon
