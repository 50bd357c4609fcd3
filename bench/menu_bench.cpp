// Times an opening of Shelvana Menu's status menu (offscreen): the rebuild of the
// library items from the list folder, the domains and the processes, and the fill
// of a shown menu with them, for 200 libraries (a third protected) with thumbnails
// on and off; and, in the same run, the building of an empty QMenu. Prints the
// times per opening and the ratios.
//
//   menu_bench [LIBRARIES]
#include "LibraryListGenerator.h"
#include "Median.h"

#include "companions/core/ApplicationPaths.h"
#include "companions/menu/LibraryItemsFill.h"
#include "companions/menu/LibraryMenu.h"
#include "companions/menu/MenuDefaults.h"
#include "companions/menu/ShvMenuController.h"
#include "core/App.h"
#include "core/FileTypes.h"
#include "platform/Bundle.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kOpenings = 15;

// One opening as the tray does it: the menu rebuilt, then its actions put into the
// menu that is shown, which makes each library row's widget and lays the menu out.
double opening(ShvMenuController& controller, int& items)
{
    QElapsedTimer timer;
    timer.start();
    controller.menuNeedsUpdate();
    QMenu shown;
    shown.addActions(controller.theMenu()->actions());
    shown.sizeHint();
    items = int(shown.actions().size());
    return timer.nsecsElapsed() / 1e6;
}

// The same opening in its parts, to say where the time goes.
void parts(ShvMenuController& controller, std::vector<double> (&t)[5])
{
    QElapsedTimer timer;
    timer.start();
    ApplicationPaths paths;
    paths.setiAppsFromShelvanasPrefs();
    t[4].push_back(timer.nsecsElapsed() / 1e6);
    timer.restart();
    const LibraryMenu::Inputs in = controller.menuInputs(ShvMenuController::runningNow());
    t[0].push_back(timer.nsecsElapsed() / 1e6);
    timer.restart();
    const QList<LibraryMenu::Item> items = LibraryMenu::build(in);
    t[1].push_back(timer.nsecsElapsed() / 1e6);
    timer.restart();
    QObject owner;
    const QList<QAction*> actions = libraryItemActions(items, ShvMenuController::resources(),
                                                       MenuDefaults::thumbSize(), true, &owner);
    t[2].push_back(timer.nsecsElapsed() / 1e6);
    timer.restart();
    QMenu shown;
    shown.addActions(actions);
    shown.sizeHint();
    t[3].push_back(timer.nsecsElapsed() / 1e6);
}

double emptyMenu()
{
    QElapsedTimer timer;
    timer.start();
    QMenu menu;
    menu.sizeHint();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + "/shvbench-XXXXXX");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    FileTypes::initialize();
    class App app(argc, argv);
    Bundle::setOwnBundle(QStringLiteral(SHV_MENU_BUNDLE)); // its pictures
    const int libraries = argc > 1 ? QString(argv[1]).toInt() : 200;

    const QString listFolder = home.path() + "/Library/Preferences/Shelvana/SVList";
    QDir().mkpath(listFolder);
    QElapsedTimer made;
    made.start();
    if (!writeLibraryList(home.path(), listFolder, {.libraries = libraries, .protectedEvery = 3})) {
        fprintf(stderr, "could not generate the list\n");
        return 1;
    }
    printf("generated %d libraries, entries and thumbnails in %.1f s\n", libraries, made.elapsed() / 1000.0);

    printf("%-34s %10s %10s %8s\n", "", "best ms", "median ms", "items");
    double emptyMedian = 0;
    for (const bool thumbs : {false, true}) {
        MenuDefaults::setShowThumbs(thumbs);
        ShvMenuController controller;
        controller.awakeFromNib();
        std::vector<double> times, empty;
        int items = 0;
        for (int k = 0; k < kOpenings; ++k) {
            times.push_back(opening(controller, items));
            empty.push_back(emptyMenu());
        }
        emptyMedian = median(empty);
        printf("%-34s %10.2f %10.2f %8d\n", thumbs ? "opening, thumbnails on" : "opening, thumbnails off",
               *std::min_element(times.begin(), times.end()), median(times), items);
        printf("%-34s %10.3f %10.3f\n", "  empty QMenu built meanwhile", *std::min_element(empty.begin(), empty.end()),
               emptyMedian);
        printf("  ratio opening / empty QMenu (medians): %.0f\n", median(times) / emptyMedian);
        std::vector<double> t[5];
        for (int k = 0; k < kOpenings; ++k)
            parts(controller, t);
        const char* names[5] = {"domains, processes, \"SV Prefs\"", "list walk, aliases, records",
                                "pictures and actions", "rows made and laid out", "applications found by identifier"};
        for (int k = 0; k < 5; ++k)
            printf("    %-30s %10.2f\n", names[k], median(t[k]));
    }
    return 0;
}
