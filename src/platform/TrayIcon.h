#pragma once

#include <QString>
#include <functional>

class QIcon;
class QMenu;

// The program's icon in the desktop's system tray, standing in for its Dock tile:
// its menu is made afresh by `menu` each time it opens (nullptr: an empty menu), and
// a click on the icon calls `clicked`. Without a tray nothing is shown.
namespace TrayIcon {
bool install(const QIcon& icon, const QString& toolTip, std::function<QMenu*()> menu, std::function<void()> clicked);
bool isShown();
// Whether the desktop's tray shows menus itself, over D-Bus (StatusNotifierItem):
// its items then carry only a text and one icon each, with no fonts or widgets.
bool usesDBusMenu();
QMenu* contextMenu(); // the tray's menu while shown, else nullptr
// Opens the tray's menu at the pointer, made afresh; nothing while it is open.
void popUpMenu();
void remove();
}
