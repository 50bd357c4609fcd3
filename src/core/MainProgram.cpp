#include "core/MainProgram.h"

#include "core/App.h"
#include "core/AppEvents.h"
#include "core/AppExceptions.h"
#include "core/AppQuit.h"
#include "core/FileTypes.h"
#include "core/Menu.h"
#include "framework/CannotStart.h"
#include "framework/DrawingThreads.h"
#include "framework/FileCalls.h"
#include "framework/FileRoom.h"
#include "mainwindow/ListWindow.h"
#include "platform/FontConfigReading.h"
#include "platform/ProcessList.h"
#include "platform/QuitSignals.h"
#include "platform/SingleInstance.h"
#include "platform/StartNotice.h"

#include <QTimer>

int runMainProgram(int argc, char** argv, CommandLineItemPaths itemPaths, const std::function<void()>& beforeStart)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    CannotStart::setNotice(&StartNotice::show);
    // Before the display's connection is made: it breaks where no file can be opened.
    if (!FileRoom::raiseLimit(QStringLiteral("Shelvana")))
        return 1;
    FileTypes::initialize();
    class App app(argc, argv);
    // Before anything is drawn, and before threads the program could do without take
    // the room a limit leaves.
    if (!DrawingThreads::startShared(QStringLiteral("Shelvana"), DrawingThreads::Start::OneFirst))
        return 1;
    // The application took its own options out of argv; the rest name items.
    const QStringList items = itemPaths(argc - 1, argv + 1);
    SingleInstance instance(QStringLiteral("Shelvana"), programFolderPath());
    instance.keepRecordsIn(handOverFolderPath());
    instance.setTaking(&handOverAnswer);
    if (const std::optional<int> status = instance.startOrEnd(items))
        return *status;
    // The start's repair lists the list folder first; the listing is done meanwhile.
    const FileCalls::ListingAhead listFolder(startListFolderPath());
    // Nothing needs the desktop's fonts before the window's menu bar: the window is made,
    // and the list repaired, while they are read on the pool's thread after the listing
    // (begun before the pool runs, the read would wait for the bar on this thread).
    FontConfigReading fonts;
    try {
        Menu();
        bindApplicationMenuHandlers(app);
        // The report's own quit follows once the report is read; the window's close
        // handling would ask for it at once and end the report's box before it shows.
        AppExceptions::setMainWindowCloser([] { ListWindow()->hide(); });
        connectQuitSequence(app);
        connectApplicationEvents(app);
        QuitSignals::install([](const QString& why) { quitApplicationUnasked(why); });
        QObject::connect(&instance, &SingleInstance::handedOver, &app, [&app] { openHandedOverItems(app); });
        if (beforeStart)
            beforeStart();
        QTimer::singleShot(0, &app, [&app, &listFolder, &fonts, items] {
            // The start's questions about running applications come only after the
            // repair, the window and the preferences: the processes are read meanwhile.
            app.Open(listFolder, ProcessList::Look::begin(), [&fonts] {
                fonts.finish();
                ListWindow()->setMenuBar(Menu()->createMenuBar(ListWindow()));
            });
            openItems(app, items);
            // Then what was handed over meanwhile, or left by a run that ended first.
            app.handOvers.addWaiting();
        });
        return app.exec();
    } catch (RuntimeException& e) {
        app.UnhandledException(e);
        return 1;
    } catch (const std::exception& e) {
        AppExceptions::reportStandardException(e);
        return 1;
    }
}
