#pragma once

#include "WaitUntil.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QWindow>

// The tray's own window for the program's icon, which takes the clicks.
inline QWidget* trayIconWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QSystemTrayIconSys") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Whether the icon's window is in the tray: the tray host has taken it in and shows it.
inline bool iconInTheTray()
{
    const QWidget* icon = trayIconWindow();
    return icon && icon->windowHandle() && icon->windowHandle()->isExposed();
}

// Waits for a tray host on the display; the host may take a moment to claim the tray.
inline bool waitForTray()
{
    return waitUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); });
}

// Waits for the icon to be in the tray. Until then the program may still be told that
// the tray came, and an icon that docks again closes the menus open: a menu opened
// before may go at once.
inline bool waitForIconInTheTray()
{
    return waitUntil(iconInTheTray);
}
