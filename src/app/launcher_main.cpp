// ShvLauncher: the per-library launcher template, copied by Shelvana once per library.
#include "app/CommandLineItems.h"
#include "companions/launcher/LauncherController.h"
#include "framework/AppStyle.h"
#include "framework/CannotStart.h"
#include "framework/DisabledFocus.h"
#include "framework/DrawingThreads.h"
#include "framework/FileRoom.h"
#include "framework/FixedSizeWindows.h"
#include "platform/Bundle.h"
#include "platform/StartNotice.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    CannotStart::setNotice(&StartNotice::show);
    if (!FileRoom::raiseLimit(QStringLiteral("ShvLauncher")))
        return 1;
    QApplication app(argc, argv);
    // Before anything is drawn: a limit on threads or address space gives a drawn
    // launcher or a clear message, never a wait on a thread that never started.
    if (!DrawingThreads::startShared(QStringLiteral("ShvLauncher")))
        return 1;
    app.setQuitOnLastWindowClosed(false);
    QApplication::setStyle(new AppStyle); // the focus drawn unlike the default button
    DisabledFocus::follow();
    FixedSizeWindows::follow();
    LauncherController controller{LauncherBundle(Bundle::ownBundle())};
    QObject::connect(&controller, &LauncherController::quitRequested, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    // Qt has taken its own options out of argv by now.
    const QStringList files = CommandLineItems::paths(argc - 1, argv + 1);
    if (!files.isEmpty() && controller.openFiles(files))
        return 0;
    QTimer::singleShot(0, &controller, &LauncherController::applicationDidFinishLaunching);
    return app.exec();
}
