// Times an opening of Shelvana Menu's status menu (offscreen): the rebuild of the
// library items from the list folder, the domains and the processes, and the fill
// of a shown menu with them, for 200 libraries (a third protected) with thumbnails
// on and off, the openings alternating; and, in the same run, the building of an
// empty QMenu. The generated files are first left to settle. The first opening and
// openings after a thumbnail changed are printed apart. Prints medians of wall and
// CPU time, where an opening's time goes, and a line per target.
//
//   menu_bench [LIBRARIES]
#include "BenchArguments.h"
#include "BenchHome.h"
#include "LibraryListGenerator.h"
#include "Median.h"
#include "Timed.h"

#include "companions/core/ApplicationPaths.h"
#include "companions/menu/FramedThumbnails.h"
#include "companions/menu/LibraryItemsFill.h"
#include "companions/menu/LibraryMenu.h"
#include "companions/menu/MenuDefaults.h"
#include "companions/menu/ShvMenuController.h"
#include "core/App.h"
#include "framework/FileStamp.h"
#include "platform/Bundle.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int openings = 15;
constexpr int changeCount = 7;

// One opening as the tray does it: the menu rebuilt, then its actions put into the
// menu that is shown, which makes each library row's widget and lays the menu out.
void opening(ShvMenuController& controller, int& items)
{
    controller.menuNeedsUpdate();
    QMenu shown;
    shown.addActions(controller.theMenu()->actions());
    shown.sizeHint();
    items = int(shown.actions().size());
}

// The same opening in its parts, to say where the time goes.
void parts(ShvMenuController& controller, FramedThumbnails& thumbnails, std::vector<double> (&t)[5])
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
    const QList<QAction*> actions = libraryItemActions(items, ShvMenuController::resources(), MenuDefaults::thumbSize(),
                                                       true, &owner, &thumbnails);
    t[2].push_back(timer.nsecsElapsed() / 1e6);
    timer.restart();
    QMenu shown;
    shown.addActions(actions);
    shown.sizeHint();
    t[3].push_back(timer.nsecsElapsed() / 1e6);
}

void emptyMenu()
{
    QMenu menu;
    menu.sizeHint();
}

// A thumbnail written anew: another picture of the same size, as the main program
// writes one.
void changeThumbnail(const QString& file, int k)
{
    QImage picture(380, 285, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv(k * 37 % 360, 200, 200));
    picture.save(file, "jpeg", 50);
}

void printRow(const char* name, const Times& t)
{
    printf("%-40s %10.2f %10.2f %10.2f\n", name, *std::min_element(t.wall.begin(), t.wall.end()), median(t.wall),
           median(t.cpu));
}

} // namespace

int main(int argc, char** argv)
{
    const int libraries =
        BenchArguments(argc, argv, "[LIBRARIES]    (200 libraries by default)", 1).count(0, "LIBRARIES", 200);
    BenchFolder home("shvbench");
    runOffscreenIn(home);
    class App app(argc, argv);
    Bundle::setOwnBundle(QStringLiteral(SHV_MENU_BUNDLE)); // its pictures

    const QString listFolder = home.path() + "/Library/Preferences/Shelvana/SVList";
    QDir().mkpath(listFolder);
    QElapsedTimer made;
    made.start();
    if (!writeLibraryList(home.path(), listFolder, {.libraries = libraries, .protectedEvery = 3})) {
        fprintf(stderr, "could not generate the list\n");
        return 1;
    }
    printf("generated %d libraries, entries and thumbnails in %.1f s\n", libraries, made.elapsed() / 1000.0);
    // A user's files were written well before the menu opens: let the generated ones
    // settle, so that an equal stamp proves them unchanged as it does for a user's.
    // The openings after a thumbnail changed time the file just written.
    std::this_thread::sleep_for(std::chrono::nanoseconds(FileStamp::settleNs) + std::chrono::milliseconds(100));

    // The start builds the menu once: with thumbnails on, every one is decoded then.
    Times firstOff, firstOn, timesOff, timesOn, empty, changed;
    MenuDefaults::setShowThumbs(false);
    ShvMenuController off;
    timed(firstOff, [&] { off.awakeFromNib(); });
    MenuDefaults::setShowThumbs(true);
    ShvMenuController on;
    timed(firstOn, [&] { on.awakeFromNib(); });

    int items = 0;
    for (int k = 0; k < openings; ++k) {
        timed(timesOff, [&] { opening(off, items); });
        timed(timesOn, [&] { opening(on, items); });
        timed(empty, [] { emptyMenu(); });
    }
    for (int k = 0; k < changeCount; ++k) {
        changeThumbnail(listFolder + QStringLiteral("/TB_Library %1.jpg").arg(k + 1, 3, 10, QLatin1Char('0')), k);
        timed(changed, [&] { opening(on, items); });
    }
    printf("%d items; %d openings each, alternating\n", items, openings);
    printf("%-40s %10s %10s %10s\n", "", "best ms", "median ms", "CPU ms");
    printRow("opening, thumbnails off", timesOff);
    printRow("opening, thumbnails on", timesOn);
    printRow("empty QMenu built meanwhile", empty);
    printRow("first build at start, thumbnails off", firstOff);
    printRow("first build at start, thumbnails on", firstOn);
    printRow("opening after a thumbnail changed (on)", changed);

    const char* names[5] = {"domains, processes, \"SV Prefs\"", "list walk, aliases, records", "pictures and actions",
                            "rows made and laid out", "applications found by identifier"};
    for (ShvMenuController* controller : {&off, &on}) {
        std::vector<double> t[5];
        FramedThumbnails thumbnails;
        for (int k = 0; k < openings; ++k)
            parts(*controller, thumbnails, t);
        printf("  where an opening goes, thumbnails %s (median ms)\n", controller == &on ? "on" : "off");
        for (int k = 0; k < 5; ++k)
            printf("    %-36s %10.2f\n", names[k], median(t[k]));
    }
    printTarget("opening with thumbnails on", median(timesOn.wall), " ms", 100);
    printTarget("thumbnails on / off", median(timesOn.wall) / median(timesOff.wall), "x", 2);
    return 0;
}
