// Times the library list's refresh (offscreen) of lists of 100, 500, 2,000 and
// 10,000 entries over the same libraries: to the filled list, and to the last
// thumbnail with the longest stall of the event loop meanwhile; and, interleaved in
// the same run, a bare listing of each list folder that stats every entry and its
// library and reads every sidecar whole. Prints medians with the CPU time (user +
// system) beside the wall time, and a line per target: refresh of 500 against the
// bare listing, and the cost per row at 2,000 against that at 100. The list is sorted
// by name, as at a first start. The made files are first left to settle.
//
//   refresh_bench [RUNS [LIBRARIES...]]   (by default the four lengths above)
#include "BenchArguments.h"
#include "BenchHome.h"
#include "BenchWatch.h"
#include "LibraryListGenerator.h"
#include "Median.h"
#include "PlatformNotes.h"
#include "Timed.h"

#include "core/App.h"
#include "core/PrefsWindows.h"
#include "framework/FileStamp.h"
#include "framework/Sidecar.h"
#include "library/ThumbnailLoader.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

namespace {

const std::vector<int> defaultSizes = {100, 500, 2000, 10000};
constexpr int defaultRuns = 15; // some of the bare listings take less than 10 ms
// The sizes take turns in rounds, so that a change of the machine's load meanwhile
// falls on every size and not on the last one alone.
constexpr int rounds = 3;

struct Series {
    std::vector<double> wall, cpu;
    void add(const Stopwatch& watch)
    {
        wall.push_back(watch.wallMs());
        cpu.push_back(watch.cpuElapsedMs());
    }
};

struct SizeFigures {
    Series filled, thumbnails, bare;
    std::vector<double> stalls;
    int rows = 0, found = 0;
};

// Every entry and the library its name leads to stat'ed, its sidecar read whole.
int bareListing(const QString& listFolder)
{
    int found = 0;
    const QString libraries = QDir::homePath() + "/Pictures/Libraries/";
    for (const QString& name : QDir(listFolder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.startsWith(u'.') || name.startsWith(QLatin1String("TB_")))
            continue;
        const QString path = listFolder + "/" + name;
        QFile sidecar(Sidecar::pathFor(path));
        const bool read = sidecar.open(QIODevice::ReadOnly) && !sidecar.readAll().isEmpty();
        found += QFileInfo(path).exists() && read && QFileInfo(libraries + name).isDir();
    }
    return found;
}

// Runs the event loop until the thumbnails are in place; answers the longest gap
// between two turns of the loop meanwhile, in ms.
double waitForThumbnails(ThumbnailLoader* loader)
{
    double stall = 0;
    QElapsedTimer timer;
    timer.start();
    qint64 last = 0;
    QEventLoop loop;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = timer.nsecsElapsed();
        stall = std::max(stall, (now - last) / 1e6);
        last = now;
        if (!loader || !loader->isLoading())
            loop.quit();
    });
    ticker.start();
    loop.exec();
    return stall;
}

void timeRefresh(class ListWindow& window, int size, SizeFigures& figures)
{
    const QString select = QStringLiteral("Library %1").arg(size / 2, 3, 10, QLatin1Char('0'));
    Stopwatch watch;
    window.RefreshList(select, false, true);
    figures.filled.add(watch);
    figures.stalls.push_back(waitForThumbnails(window.findChild<ThumbnailLoader*>()));
    figures.thumbnails.add(watch);
    figures.rows = window.LibraryList()->ListCount();
}

QString listFolderOf(int size)
{
    return App()->prefsFolder.child(QStringLiteral("SVList %1").arg(size)).posixPath();
}

void printRow(const char* what, const Series& series, int rows)
{
    printf("  %-34s %9.1f %9.1f %10.1f\n", what, median(series.wall), median(series.cpu),
           1000 * median(series.wall) / rows);
}

} // namespace

int main(int argc, char** argv)
{
    PlatformNotes::leaveOut();
    const BenchArguments arguments(argc, argv, "[RUNS [LIBRARIES...]]    (15 runs; lists of 100, 500, 2000 and 10000)",
                                   -1);
    const int runs = arguments.count(0, "RUNS", defaultRuns);
    std::vector<int> sizes;
    for (int i = 1; i < arguments.size(); ++i)
        sizes.push_back(arguments.count(i, "LIBRARIES", 0));
    if (sizes.empty())
        sizes = defaultSizes;
    BenchFolder home("shvbench");
    runOffscreenIn(home);
    class App app(argc, argv);

    App()->prefsFolder = FolderItem(home.path() + "/Library/Preferences/Shelvana");
    const int largest = *std::max_element(sizes.begin(), sizes.end());
    Stopwatch made;
    if (!writeLibraries(home.path(), largest)) {
        fprintf(stderr, "could not make the libraries\n");
        return 1;
    }
    printf("made %d libraries in %.1f s\n", largest, made.wallMs() / 1000);
    for (int size : sizes) {
        made.restart();
        App()->ListFolder = FolderItem(listFolderOf(size));
        QDir().mkpath(listFolderOf(size));
        if (!writeListEntries(home.path(), listFolderOf(size), {.libraries = size})) {
            fprintf(stderr, "could not make the list of %d\n", size);
            return 1;
        }
        printf("made %d entries and thumbnails in %.1f s\n", size, made.wallMs() / 1000);
    }
    // A user's files were written well before the list is refreshed: let the made ones
    // settle, so that an equal stamp proves them unchanged as it does for a user's.
    std::this_thread::sleep_for(std::chrono::nanoseconds(FileStamp::settleNs) + std::chrono::milliseconds(100));

    PrefsWindows::apply(PrefsWindows::defaults());
    class ListWindow& window = *ListWindow();
    window.resize(600, 500);
    std::map<int, SizeFigures> figures;
    for (int round = 0; round < rounds; ++round) {
        for (int size : sizes) {
            BenchWatch::say(QStringLiteral("%1 libraries, round %2 of %3").arg(size).arg(round + 1).arg(rounds));
            App()->ListFolder = FolderItem(listFolderOf(size));
            SizeFigures& f = figures[size];
            SizeFigures warmUp;
            timeRefresh(window, size, warmUp); // the list of the last size goes away here
            for (int run = round; run < runs; run += rounds) {
                timeRefresh(window, size, f);
                Stopwatch bare;
                f.found = bareListing(listFolderOf(size));
                f.bare.add(bare);
            }
        }
    }

    printf("medians of %d runs            wall ms    CPU ms  us per row\n", runs);
    for (int size : sizes) {
        const SizeFigures& f = figures[size];
        printf("%d libraries: %d rows, the bare listing found %d\n", size, f.rows, f.found);
        printRow("RefreshList to the filled list", f.filled, size);
        printRow("RefreshList to the last thumbnail", f.thumbnails, size);
        printf("  %-34s %9.1f\n", "longest event-loop stall meanwhile", median(f.stalls));
        printRow("bare listing", f.bare, size);
        printf("  %-34s %9.2fx\n", "refresh / bare listing", median(f.filled.wall) / median(f.bare.wall));
    }
    if (!figures.count(100) || !figures.count(500) || !figures.count(2000))
        return 0;
    const auto perRow = [&](int size, const Series SizeFigures::*series) {
        return median((figures[size].*series).wall) / size;
    };
    printf("growth of the cost per row, 100 to 2,000: refresh %.2fx, bare listing %.2fx\n",
           perRow(2000, &SizeFigures::filled) / perRow(100, &SizeFigures::filled),
           perRow(2000, &SizeFigures::bare) / perRow(100, &SizeFigures::bare));
    printTarget("refresh of 500 / bare listing of 500",
                median(figures[500].filled.wall) / median(figures[500].bare.wall), 3.0);
    printTarget("refresh per row at 2,000 / at 100",
                perRow(2000, &SizeFigures::filled) / perRow(100, &SizeFigures::filled), 1.25);
    return 0;
}
