#include "platform/TrayIcon.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

namespace {
QPointer<QSystemTrayIcon> tray;
QPointer<QMenu> trayMenu;
}

namespace TrayIcon {

bool install(const QIcon& icon, const QString& toolTip, std::function<QMenu*()> menu, std::function<void()> clicked)
{
    if (tray || !QSystemTrayIcon::isSystemTrayAvailable())
        return bool(tray);
    tray = new QSystemTrayIcon(icon);
    tray->setToolTip(toolTip);
    trayMenu = new QMenu;
    // The menu shows the actions of the menu made for this opening; they go with it
    // when the next opening replaces it.
    QObject::connect(trayMenu, &QMenu::aboutToShow, trayMenu, [menu = std::move(menu)] {
        trayMenu->clear();
        if (QMenu* built = menu())
            trayMenu->addActions(built->actions());
    });
    QObject::connect(tray, &QSystemTrayIcon::activated, tray, [clicked = std::move(clicked)](auto reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            clicked();
    });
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
    QDBusInterface properties(watcher, QStringLiteral("/StatusNotifierWatcher"), watcher, bus);
    return properties.property("IsStatusNotifierHostRegistered").toBool();
}

QMenu* contextMenu()
{
    return tray ? trayMenu.data() : nullptr;
}

void popUpMenu()
{
    if (tray && trayMenu && !trayMenu->isVisible())
        trayMenu->popup(QCursor::pos());
}

void remove()
{
    delete tray;
    delete trayMenu;
}

} // namespace TrayIcon
