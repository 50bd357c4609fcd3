// Times the quit, from the request to the end of the event loop (offscreen), with a
// list of 5,000 library entries and with one of 3; in each run one entry's tree
// position has changed since it was stored. A quit writes only the entries whose
// stored position differs, so both lists should quit in about the same time.
// The two lists take turns; the medians (CPU time beside wall time) and their ratio
// are printed. A warm-up start and quit of each is left out (it empties the
// positions the list's generator stores).
//
//   quit_bench [RUNS] [ENTRIES]
#include "BenchArguments.h"
#include "BenchFailure.h"
#include "BenchWatch.h"
#include "LibraryListGenerator.h"
#include "Median.h"
#include "OwnProcessTable.h"
#include "PlatformNotes.h"
#include "SecondRunPrefs.h"
#include "Timed.h"

#include "core/App.h"
#include "core/AppQuit.h"
#include "core/FileTypes.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"

#include <QDir>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

constexpr int positionColumn = 6;
constexpr int settleMs = 1000;

struct ListHome {
    BenchFolder dir{"shvbench"};
    int entries;
    Times times;
    int rowsListed = 0;
};

// The home folder of one list size; false when it could not be made.
bool makeHome(const QString& home, int entries)
{
    const QString prefs = home + "/Library/Preferences/Shelvana";
    QDir().mkpath(prefs + "/SVList");
    return writeLibraryList(home, prefs + "/SVList", {.libraries = entries})
        && writeSecondRunPrefs(FolderItem(prefs + "/SV Prefs"), QStringLiteral("Library 000"));
}

// Starts the program on the home folder, stores a new tree position for the first
// entry as the window's deactivation does, lets the start settle, and times the quit
// from its request to the end of the event loop; the warm-up run is not kept.
void startAndQuit(class App& app, ListHome& home, int run)
{
    qputenv("HOME", QFile::encodeName(home.dir.path()));
    app.QuittingNow = false;
    app.Open();
    ListBox3* list = ListWindow()->LibraryList();
    list->setCell(0, positionColumn, QStringLiteral("%1;0").arg(run + 1));
    ListWindow()->saveInfoListRowData(false);
    std::optional<Stopwatch> stopwatch;
    // The start's own events (the window's activation refreshes the list) run first.
    QTimer::singleShot(settleMs, &app, [&stopwatch] {
        stopwatch.emplace();
        quitApplication();
    });
    app.exec();
    if (run > 0) {
        home.times.wall.push_back(stopwatch->wallMs());
        home.times.cpu.push_back(stopwatch->cpuElapsedMs());
    }
    home.rowsListed = list->ListCount();
    // A new process starts with an empty list; rows left from this run would be taken
    // for the next start's changes.
    list->DeleteAllRows();
}

void printMedians(const ListHome& home)
{
    printf("%5d entries, %d rows listed: quit median %.1f ms wall, %.1f ms CPU\n", home.entries, home.rowsListed,
           median(home.times.wall), median(home.times.cpu));
}

} // namespace

int main(int argc, char** argv)
{
    PlatformNotes::leaveOut();
    const BenchArguments arguments(argc, argv, "[RUNS] [ENTRIES]    (15 runs, 5000 entries by default)", 2);
    const int runs = arguments.count(0, "RUNS", 15);
    const int entries = arguments.count(1, "ENTRIES", 5000);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ownProcessTable();
    FileTypes::initialize();
    class App app(argc, argv);
    connectQuitSequence(app);

    ListHome few{.entries = 3};
    ListHome many{.entries = entries};
    for (ListHome* home : {&few, &many})
        if (!makeHome(home->dir.path(), home->entries)) {
            fprintf(stderr, "could not generate %d entries\n", home->entries);
            return 1;
        }
    for (int run = 0; run <= runs; ++run) {
        BenchWatch::say(run == 0 ? QStringLiteral("the warm-up run")
                                 : QStringLiteral("run %1 of %2").arg(run).arg(runs));
        for (ListHome* home : {&few, &many})
            startAndQuit(app, *home, run);
    }
    printMedians(few);
    printMedians(many);
    printTarget("quit, many entries / 3 entries", median(many.times.wall) / median(few.times.wall), 1.5);
    return 0;
}
