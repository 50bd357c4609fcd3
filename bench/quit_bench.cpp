// Times the quit, from the request to the end of the event loop (offscreen), with a
// list of 5,000 library entries and with one of 3; in each run one entry's tree
// position has changed since it was stored. A quit writes only the entries whose
// stored position differs, so both lists should quit in about the same time.
// Prints the medians and their ratio; a warm-up start and quit of each is left out
// (it empties the positions the list's generator stores).
//
//   quit_bench [RUNS] [ENTRIES]
#include "LibraryListGenerator.h"
#include "Median.h"
#include "SecondRunPrefs.h"

#include "core/App.h"
#include "core/AppQuit.h"
#include "core/FileTypes.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int positionColumn = 6;
constexpr int settleMs = 1000;

// The home folder of one list size; false when it could not be made.
bool makeHome(const QString& home, int entries)
{
    qputenv("HOME", QFile::encodeName(home));
    const QString prefs = home + "/Library/Preferences/Shelvana";
    QDir().mkpath(prefs + "/SVList");
    return writeLibraryList(home, prefs + "/SVList", {.libraries = entries})
        && writeSecondRunPrefs(FolderItem(prefs + "/SV Prefs"), QStringLiteral("Library 000"));
}

// Starts the program on the home folder, stores a new tree position for the first
// entry as the window's deactivation does, lets the start settle, and answers the
// milliseconds from the quit request to the end of the event loop.
double startAndQuit(class App& app, int run)
{
    app.QuittingNow = false;
    app.Open();
    ListBox3* list = ListWindow()->LibraryList();
    list->setCell(0, positionColumn, QStringLiteral("%1;0").arg(run + 1));
    ListWindow()->saveInfoListRowData(false);
    QElapsedTimer timer;
    // The start's own events (the window's activation refreshes the list) run first.
    QTimer::singleShot(settleMs, &app, [&timer] {
        timer.start();
        quitApplication();
    });
    app.exec();
    return timer.nsecsElapsed() / 1e6;
}

std::vector<double> timeQuits(class App& app, const QString& home, int entries, int runs)
{
    if (!makeHome(home, entries)) {
        fprintf(stderr, "could not generate %d entries\n", entries);
        return {};
    }
    std::vector<double> times;
    for (int run = 0; run <= runs; ++run) {
        const double ms = startAndQuit(app, run);
        if (run > 0)
            times.push_back(ms);
    }
    printf("%5d entries, %d rows listed: quit median %.1f ms, best %.1f ms\n", entries,
           ListWindow()->LibraryList()->ListCount(), median(times), *std::min_element(times.begin(), times.end()));
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    FileTypes::initialize();
    class App app(argc, argv);
    connectQuitSequence(app);
    const int runs = argc > 1 ? QString(argv[1]).toInt() : 7;
    const int entries = argc > 2 ? QString(argv[2]).toInt() : 5000;

    QTemporaryDir small(QDir::tempPath() + "/shvbench-XXXXXX");
    QTemporaryDir large(QDir::tempPath() + "/shvbench-XXXXXX");
    const std::vector<double> few = timeQuits(app, small.path(), 3, runs);
    const std::vector<double> many = timeQuits(app, large.path(), entries, runs);
    if (few.empty() || many.empty())
        return 1;
    printf("ratio %d entries / 3 entries (medians): %.2f\n", entries, median(many) / median(few));
    return 0;
}
