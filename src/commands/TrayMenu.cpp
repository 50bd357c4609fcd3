#include "commands/TrayMenu.h"

#include "artwork/Artwork.h"
#include "mainwindow/CarbonEvents.h"
#include "platform/TrayIcon.h"

void installTrayMenu()
{
    TrayIcon::install(programIcon(), QStringLiteral("Shelvana"), &CarbonEvents::sendApplicationGetDockTileMenu,
                      &CarbonEvents::sendApplicationShown);
}
