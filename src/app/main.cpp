// Shelvana: the main program.
#include "core/App.h"
#include "core/AppEvents.h"
#include "core/AppExceptions.h"
#include "core/AppQuit.h"
#include "core/FileTypes.h"
#include "core/Menu.h"
#include "core/PrefsWindows.h"
#include "mainwindow/ListWindow.h"
#include "platform/QuitSignals.h"
#include "platform/SingleInstance.h"

#include <QFileInfo>
#include <QTimer>

namespace {

// Items named on the command line, as absolute paths.
QStringList itemsToOpen(const QStringList& arguments)
{
    QStringList paths;
    for (const QString& argument : arguments.mid(1))
        paths << QFileInfo(argument).absoluteFilePath();
    return paths;
}

void openItems(class App& app, const QStringList& paths)
{
    for (const QString& path : paths)
        app.OpenDocument(FolderItem(path));
}

void bindMenuHandlers(class App& app)
{
    const std::pair<const char*, bool (App::*)()> handlers[] = {
        {"AppleAboutShelvana", &App::AppleAboutShelvana},
        {"FilePreferences", &App::FilePreferences},
        {"FileQuit", &App::FileQuit},
        {"WindowShelvana", &App::WindowShelvana},
        {"WindowCloseWindow", &App::WindowCloseWindow},
    };
    for (const auto& [name, handler] : handlers)
        Menu()->bindHandler(&app, QString::fromLatin1(name), [&app, handler = handler] {
            return (app.*handler)();
        });
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    FileTypes::initialize();
    class App app(argc, argv);
    const QStringList items = itemsToOpen(app.arguments());
    SingleInstance instance(QStringLiteral("Shelvana"));
    if (instance.handOver(items))
        return 0;
    instance.listen();
    try {
        Menu();
        bindMenuHandlers(app);
        ListWindow()->setMenuBar(Menu()->createMenuBar(ListWindow()));
        // The report's own quit follows once the report is read; the window's close
        // handling would ask for it at once and end the report's box before it shows.
        AppExceptions::setMainWindowCloser([] { ListWindow()->hide(); });
        connectQuitSequence(app);
        connectApplicationEvents(app);
        QuitSignals::install();
        QObject::connect(&instance, &SingleInstance::handedOver, &app, [&app](const QStringList& paths) {
            if (!PrefsWindows::loaded())
                return;
            showMainWindow();
            openItems(app, paths);
        });
        QTimer::singleShot(0, &app, [&app, items] {
            app.Open();
            if (PrefsWindows::loaded())
                openItems(app, items);
        });
        return app.exec();
    } catch (RuntimeException& e) {
        app.UnhandledException(e);
        return 1;
    }
}
