#include "commands/TrayMenu.h"

#include "mainwindow/CarbonEvents.h"
#include "platform/TrayIcon.h"

#include <QGuiApplication>
#include <QIcon>

// The tray shows the application's own icon: its pictures are decoded once for both.
void installTrayMenu()
{
    TrayIcon::install(QGuiApplication::windowIcon(), QStringLiteral("Shelvana"),
                      &CarbonEvents::sendApplicationGetDockTileMenu, &CarbonEvents::sendApplicationShown);
}
