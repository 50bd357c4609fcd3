// Shelvana Menu: the tray menu of Shelvana's libraries.
#include "app/CommandLineItems.h"
#include "companions/menu/ShvMenuController.h"
#include "framework/AppStyle.h"
#include "framework/CannotStart.h"
#include "framework/DisabledFocus.h"
#include "framework/DrawingThreads.h"
#include "framework/FileName.h"
#include "framework/FileRoom.h"
#include "framework/FixedSizeWindows.h"
#include "framework/MessageBox.h"
#include "platform/SingleInstance.h"
#include "platform/StartNotice.h"

#include <QApplication>
#include <cstdio>

namespace {

// Shelvana Menu opens no documents: a request to open one is only logged.
void logFilesToOpen(const QStringList& files)
{
    for (const QString& file : files)
        std::fprintf(stderr, "File to open: %s\n", qUtf8Printable(FileName::shown(file)));
}

} // namespace

int main(int argc, char** argv)
{
    // Under a Wayland session the tray and the front application are X11's (XWayland).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    CannotStart::setNotice(&StartNotice::show);
    if (!FileRoom::raiseLimit(QStringLiteral("Shelvana Menu")))
        return 1;
    QApplication app(argc, argv);
    if (!DrawingThreads::startShared(QStringLiteral("Shelvana Menu")))
        return 1;
    app.setQuitOnLastWindowClosed(false);
    QApplication::setStyle(new AppStyle); // a menu taller than the screen scrolls
    DisabledFocus::follow();
    FixedSizeWindows::follow();
    const QStringList files = CommandLineItems::paths(argc - 1, argv + 1);
    // One tray icon per user: a second start hands its files to the running one. The
    // menu only reads the list and replaces its own preferences file whole, so menus
    // of two sessions can spoil nothing: the session's private folder may hold the lock.
    // Its private folders are Shelvana's.
    SingleInstance instance(QStringLiteral("Shelvana Menu"), QStringLiteral("Shelvana"), QString());
    if (const std::optional<int> status = instance.startOrEnd(files))
        return *status;
    logFilesToOpen(files);
    QObject::connect(&instance, &SingleInstance::handedOver, &app, &logFilesToOpen);
    ShvMenuController controller;
    // Queued: the box waits for its click outside the look for a tray, which goes on.
    QObject::connect(
        &controller, &ShvMenuController::noTrayYet, &app,
        [] {
            MessageBox::show(
                QStringLiteral("Shelvana Menu shows its icon in the desktop's system tray, and this desktop "
                               "shows none. The icon appears as soon as a tray does."));
        },
        Qt::QueuedConnection);
    controller.awakeFromNib();
    return app.exec();
}
