// ShvLauncher: the per-library launcher template, copied by Shelvana once per library.
#include "companions/launcher/LauncherController.h"
#include "platform/Bundle.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    LauncherController controller{LauncherBundle(Bundle::ownBundle())};
    QObject::connect(&controller, &LauncherController::quitRequested, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    QStringList files;
    for (const QString& argument : app.arguments().mid(1))
        files << QFileInfo(argument).absoluteFilePath();
    if (!files.isEmpty() && controller.openFiles(files))
        return 0;
    QTimer::singleShot(0, &controller, &LauncherController::applicationDidFinishLaunching);
    return app.exec();
}
