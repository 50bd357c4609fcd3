// Times the library list's refresh of 500 entries (offscreen): to the filled list,
// and to the last thumbnail with the longest stall of the event loop meanwhile;
// and, in the same run, a bare listing of the list folder with a stat of each
// entry, its sidecar and its library. Prints the times and the ratio.
//
//   refresh_bench [LIBRARIES]
#include "LibraryListGenerator.h"
#include "Median.h"

#include "core/App.h"
#include "core/FileTypes.h"
#include "library/LibraryRows.h"
#include "library/ThumbnailLoader.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 7;

struct RefreshFigures {
    double filled = 0;      // ms until RefreshList returns with every row
    double thumbnails = 0;  // ms until the last thumbnail is in place
    double stall = 0;       // ms, the longest gap between turns of the event loop after the rows
};

// Every entry, its sidecar and the library its alias names: one stat each.
double bareListing(const QString& listFolder, int& found)
{
    QElapsedTimer timer;
    timer.start();
    found = 0;
    for (const QString& name : QDir(listFolder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.startsWith(u'.') || name.startsWith(QLatin1String("TB_")))
            continue;
        const QFileInfo entry(listFolder + "/" + name);
        const QFileInfo sidecar(listFolder + "/._" + name);
        const QFileInfo library(QDir::homePath() + "/Pictures/Libraries/" + name);
        found += entry.exists() && sidecar.exists() && library.isDir();
    }
    return timer.nsecsElapsed() / 1e6;
}

RefreshFigures timeRefresh(class ListWindow& window)
{
    RefreshFigures figures;
    auto* loader = window.findChild<ThumbnailLoader*>();
    QElapsedTimer timer;
    timer.start();
    window.RefreshList(QStringLiteral("Library 250"), false, true);
    figures.filled = timer.nsecsElapsed() / 1e6;
    if (!loader)
        loader = window.findChild<ThumbnailLoader*>();
    QEventLoop loop;
    qint64 last = timer.nsecsElapsed();
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = timer.nsecsElapsed();
        figures.stall = std::max(figures.stall, (now - last) / 1e6);
        last = now;
        if (!loader->isLoading())
            loop.quit();
    });
    ticker.start();
    loop.exec();
    figures.thumbnails = timer.nsecsElapsed() / 1e6;
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + "/shvbench-XXXXXX");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    FileTypes::initialize();
    class App app(argc, argv);
    const int libraries = argc > 1 ? QString(argv[1]).toInt() : 500;

    App()->prefsFolder = FolderItem(home.path() + "/Library/Preferences/Shelvana");
    App()->ListFolder = App()->prefsFolder.child("SVList");
    QDir().mkpath(App()->ListFolder.posixPath());
    QElapsedTimer made;
    made.start();
    if (!writeLibraryList(home.path(), App()->ListFolder.posixPath(), {.libraries = libraries})) {
        fprintf(stderr, "could not generate the list\n");
        return 1;
    }
    printf("generated %d libraries, entries and thumbnails in %.1f s\n", libraries, made.elapsed() / 1000.0);

    class ListWindow& window = *ListWindow();
    window.resize(600, 500);
    std::vector<double> filled, thumbnails, stalls, bare, built;
    int rows = 0, found = 0;
    for (int run = 0; run < kRuns; ++run) {
        const RefreshFigures f = timeRefresh(window);
        filled.push_back(f.filled);
        thumbnails.push_back(f.thumbnails);
        stalls.push_back(f.stall);
        bare.push_back(bareListing(App()->ListFolder.posixPath(), found));
        QElapsedTimer building;
        building.start();
        LibraryRows::build(App()->ListFolder.posixPath(), {});
        built.push_back(building.nsecsElapsed() / 1e6);
        rows = window.LibraryList()->ListCount();
    }
    int pictures = 0;
    for (const auto& picture : window.thumbNails)
        pictures += picture != nullptr;
    printf("rows %d, pictures in place %d (3 built in), bare listing found %d\n", rows, pictures, found);
    printf("%-40s %10s %10s\n", "", "best ms", "median ms");
    printf("%-40s %10.1f %10.1f\n", "RefreshList to the filled list", *std::min_element(filled.begin(), filled.end()),
           median(filled));
    printf("%-40s %10.1f %10.1f\n", "RefreshList to the last thumbnail",
           *std::min_element(thumbnails.begin(), thumbnails.end()), median(thumbnails));
    printf("%-40s %10.1f %10.1f\n", "longest event-loop stall meanwhile", *std::min_element(stalls.begin(), stalls.end()),
           median(stalls));
    printf("%-40s %10.1f %10.1f\n", "  of which the rows alone (no window)", *std::min_element(built.begin(), built.end()),
           median(built));
    printf("%-40s %10.1f %10.1f\n", "bare listing with stats", *std::min_element(bare.begin(), bare.end()),
           median(bare));
    printf("ratio refresh / bare listing (medians): %.1f\n", median(filled) / median(bare));
    return 0;
}
