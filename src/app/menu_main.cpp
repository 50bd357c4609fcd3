// Shelvana Menu: the tray menu of Shelvana's libraries.
#include "companions/menu/ShvMenuController.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    // Under a Wayland session the tray and the front application are X11's (XWayland).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    // Shelvana Menu opens no documents: a request to open one is only logged.
    for (const QString& file : app.arguments().mid(1))
        std::fprintf(stderr, "File to open: %s\n", qUtf8Printable(file));
    ShvMenuController controller;
    controller.awakeFromNib();
    return app.exec();
}
