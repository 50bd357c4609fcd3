// Times the search window's run over one ticked location, from Search until it is
// idle again, against a bare run of find with the same arguments, over a generated
// tree of 200,000 folders that holds 50 libraries and some decoys. The window is
// shown (offscreen, so it paints) and the main list holds ENTRIES libraries, which
// every found library is checked against. Runs alternate after one warm-up of
// each; the medians are printed with their ratio, the time to the first result row
// and the longest stall of the main event loop meanwhile.
//
//   search_bench [FOLDERS [ENTRIES]]   (offscreen; 200000 folders, 300 entries unless given)
#include "BenchArguments.h"
#include "BenchHome.h"
#include "BenchWatch.h"
#include "LibraryListGenerator.h"
#include "Median.h"
#include "PlatformNotes.h"

#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "search/LibSearch.h"
#include "search/LibSearchWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr int libraryCount = 50;
constexpr int runs = 5;

// A library that cannot be written is told, and missed in the window's results.
void writeLibrary(const QString& folder, int version)
{
    QDir().mkpath(folder);
    writePlain(folder + "/AlbumData.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                          "<key>Application Version</key><string>"
                                              + QByteArray::number(version)
                                              + ".0</string><key>List of Albums</key><array/></dict></plist>\n");
}

// Folders at depths 1 to 6 with names of mixed length; libraries and decoys spread
// evenly through them.
void generate(const QString& root, int folders)
{
    QDir().mkpath(root);
    QStringList made{root};
    const QStringList names{"a", "Photos", "2009 Summer", "Ünïcödé", "it's", "x y z", "-dash", "deep folder name"};
    for (int i = 0; i < folders; ++i) {
        const QString parent = made.at(
            std::max<qsizetype>(0, made.size() - 1 - (i * 7919) % std::min<qsizetype>(made.size(), 40)));
        const QString folder = parent + '/' + names.at(i % names.size()) + QString::number(i);
        made.append(QDir(root).relativeFilePath(folder).count('/') < 6 ? folder : root + '/' + QString::number(i));
        std::filesystem::create_directory(made.last().toStdString());
    }
    for (int i = 0; i < libraryCount; ++i)
        writeLibrary(made.at((i + 1) * (made.size() / (libraryCount + 4))) + "/Library " + QString::number(i),
                     2 + i % 8);
    writeLibrary(made.at(made.size() / 3) + "/Too New", 10);
    writeLibrary(made.at(made.size() / 2) + "/Tom & Jerry", 8);
    QDir().mkpath(made.at(made.size() - 2) + "/Decoy/AlbumData.xml");
}

// The longest gap between the ticks of a 1 ms timer while the loop runs.
class StallMeter {
public:
    StallMeter()
    {
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            longest = std::max(longest, m_sinceTick.nsecsElapsed() / 1e6);
            m_sinceTick.restart();
        });
        m_sinceTick.start();
        m_ticker.start();
    }
    double longest = 0;

private:
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
};

struct FindRun {
    double total = 0, longestStall = 0; // total < 0: find could not be started
};

// find alone, while the event loop runs idle beside it (the stall it shows is the
// machine's, not the window's).
FindRun bareFind(const QString& root)
{
    FindRun run;
    QElapsedTimer clock;
    clock.start();
    StallMeter stalls;
    QProcess find;
    find.setStandardErrorFile(QProcess::nullDevice());
    find.start(LibSearch::findProgram(), LibSearch::findArguments(root));
    if (!find.waitForStarted()) {
        failed(QStringLiteral("could not start %1: %2").arg(find.program(), find.errorString()));
        return {.total = -1};
    }
    while (find.state() != QProcess::NotRunning)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    find.readAllStandardOutput();
    run.total = clock.nsecsElapsed() / 1e6;
    run.longestStall = stalls.longest;
    return run;
}

struct WindowRun {
    double total = 0, firstRow = -1, longestStall = 0;
    int rows = 0;
};

WindowRun windowRun(class LibSearchWindow* window)
{
    WindowRun run;
    QElapsedTimer clock;
    const QMetaObject::Connection first = QObject::connect(window->theShell, &LibSearch::posted,
                                                           [&](const QList<FoundLibrary>& found) {
                                                               if (run.firstRow < 0 && !found.isEmpty())
                                                                   run.firstRow = clock.nsecsElapsed() / 1e6;
                                                           });
    window->setTicked(0, true);
    clock.start();
    StallMeter stalls;
    window->SearchPB_Action();
    while (window->isSearching())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    run.total = clock.nsecsElapsed() / 1e6;
    run.longestStall = stalls.longest;
    QObject::disconnect(first);
    run.rows = window->ResultsLB->ListCount();
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    PlatformNotes::leaveOut();
    const BenchArguments arguments(argc, argv, "[FOLDERS [ENTRIES]]    (200000 folders, 300 entries by default)", 2);
    const int folders = arguments.count(0, "FOLDERS", 200000);
    const int entries = arguments.count(1, "ENTRIES", 300);
    BenchFolder dir("shvbench");
    runOffscreenIn(dir);
    class App app(argc, argv);
    App()->prefsFolder = FolderItem(dir.path() + "/Library/Preferences/Shelvana");
    App()->ListFolder = App()->prefsFolder.child("SVList");
    QDir().mkpath(App()->ListFolder.posixPath());
    if (!writeLibraryList(dir.path(), App()->ListFolder.posixPath(), {.libraries = entries})) {
        std::fprintf(stderr, "could not generate the library list\n");
        return 1;
    }
    ListWindow()->RefreshList(QString(), false, true);
    const QString root = dir.path() + "/tree";
    std::printf("generating %d folders; the main list holds %d entries ...\n", folders,
                ListWindow()->LibraryList()->ListCount());
    generate(root, folders);
    MainModule::searchList = root;
    class LibSearchWindow* window = LibSearchWindow();
    window->loadSearchList();
    window->show();

    if (bareFind(root).total < 0)
        return 1;
    windowRun(window);
    std::vector<double> findTimes, windowTimes, firstRows, stalls, findStalls;
    int rows = 0;
    for (int i = 0; i < runs; ++i) {
        BenchWatch::say(QStringLiteral("run %1 of %2").arg(i + 1).arg(runs));
        const FindRun find = bareFind(root);
        findTimes.push_back(find.total);
        findStalls.push_back(find.longestStall);
        const WindowRun run = windowRun(window);
        windowTimes.push_back(run.total);
        firstRows.push_back(run.firstRow);
        stalls.push_back(run.longestStall);
        rows = run.rows;
    }
    const double findMs = median(findTimes), windowMs = median(windowTimes);
    std::printf("libraries listed: %d of %d (decoys refused)\n", rows, libraryCount);
    std::printf("bare find:          %8.1f ms (median of %d)\n", findMs, runs);
    std::printf("window run:         %8.1f ms (median of %d)\n", windowMs, runs);
    std::printf("ratio window/find:  %8.2f\n", windowMs / findMs);
    std::printf("first result row:   %8.1f ms after Search (median)\n", median(firstRows));
    std::printf("longest loop stall: %8.1f ms during the window's runs, %.1f ms during bare find's (worst of %d)\n",
                *std::max_element(stalls.begin(), stalls.end()),
                *std::max_element(findStalls.begin(), findStalls.end()), runs);
    delete window;
    if (rows != libraryCount)
        return failed(QStringLiteral("the window listed %1 of the %2 libraries").arg(rows).arg(libraryCount)), 1;
    return 0;
}
