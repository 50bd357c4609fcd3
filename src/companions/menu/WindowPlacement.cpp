#include "companions/menu/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void showCentredInFront(QWidget* window)
{
    window->adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->show();
    window->raise();
    window->activateWindow();
}
