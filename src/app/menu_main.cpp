// Shelvana Menu: the tray menu of Shelvana's libraries.
#include "companions/menu/ShvMenuController.h"
#include "framework/AppStyle.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>

namespace {

// Shelvana Menu opens no documents: a request to open one is only logged.
void logFilesToOpen(const QStringList& files)
{
    for (const QString& file : files)
        std::fprintf(stderr, "File to open: %s\n", qUtf8Printable(file));
}

} // namespace

int main(int argc, char** argv)
{
    // Under a Wayland session the tray and the front application are X11's (XWayland).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    QApplication::setStyle(new AppStyle); // a menu taller than the screen scrolls
    QStringList files;
    for (const QString& argument : app.arguments().mid(1))
        files << QFileInfo(argument).absoluteFilePath();
    // One tray icon per user: a second start hands its files to the running one.
    SingleInstance instance(QStringLiteral("Shelvana Menu"));
    if (!instance.start(files))
        return 0;
    logFilesToOpen(files);
    QObject::connect(&instance, &SingleInstance::handedOver, &app, &logFilesToOpen);
    ShvMenuController controller;
    controller.awakeFromNib();
    return app.exec();
}
