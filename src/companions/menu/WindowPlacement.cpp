/*
 * Shows a window at its fitted size, centred, raised and active.
 */
#include "companions/menu/WindowPlacement.h"

#include "framework/WindowPlacement.h"

#include <QWidget>

void showCentredInFront(QWidget* window)
{
    window->adjustSize();
    WindowPlacement::placeCentred(window);
    window->show();
    window->raise();
    window->activateWindow();
}
