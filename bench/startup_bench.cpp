// Times the start of the program as a process, to the first paint of its shown
// window with lists of 0, 1, 200 and 2,000 libraries (with none, the empty list's
// disabled message counts as painted), and interleaved with each a bare Qt program
// to the first paint of its shown window. Each list has a home folder of its own,
// made once and left to settle before the runs: the list's generator makes the
// libraries, entries and thumbnails, and "SV Prefs" is a second run's (welcome tip,
// version check and menu companion off).
// A warm-up run of each is left out. Prints medians of wall and CPU time (user +
// system), then the peak memory of both programs at 2,000 libraries, taken once
// every thumbnail is delivered, with thumbnails off (as a second run has them) and
// shown, and a line per target.
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise (under
// xvfb-run: QT_QPA_PLATFORM=xcb).
//
//   startup_bench [RUNS]
#include "BenchArguments.h"
#include "BenchFailure.h"
#include "LibraryListGenerator.h"
#include "Median.h"
#include "OwnProcessTable.h"
#include "PlatformNotes.h"
#include "SecondRunPrefs.h"
#include "Timed.h"

#include "core/App.h"
#include "core/FileTypes.h"
#include "framework/FileStamp.h"

#include <QDir>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

namespace {

constexpr int timeoutMs = 60000;
constexpr int sizes[] = {0, 1, 200, 2000};
constexpr int peakRuns = 3;

struct Target {
    int libraries;
    double ratio;
};
constexpr Target targets[] = {{1, 2.0}, {200, 2.5}, {2000, 4.0}};
constexpr double peakTarget = 3.0;

// A home folder of its own for a list of that many libraries (over the shared ones).
bool makeHome(const QString& home, const QString& librariesHome, int libraries, bool thumbnails = false)
{
    const FolderItem prefsFolder(home + "/Library/Preferences/Shelvana");
    const QString listFolder = home + "/Library/Preferences/Shelvana/SVList";
    // A private runtime folder: the program's single-instance socket lives there.
    return QDir().mkpath(listFolder) && QDir().mkpath(home + "/run")
        && QFile::setPermissions(home + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        && writeListEntries(librariesHome, listFolder, {.libraries = libraries})
        && writeSecondRunPrefs(prefsFolder.child("SV Prefs"), QStringLiteral("Library 000"), thumbnails);
}

QProcessEnvironment environmentFor(const QString& home, int libraries, bool peak)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    environment.insert("XDG_CONFIG_HOME", home + "/.config");
    environment.insert("XDG_RUNTIME_DIR", home + "/run");
    environment.insert("SHV_BENCH_ROWS", QString::number(libraries));
    if (peak)
        environment.insert("SHV_BENCH_PEAK", "1");
    return environment;
}

struct Start {
    double wall = -1; // ms to the report of the first paint; negative when none came
    double cpu = 0;   // ms of CPU the process spent in all
    long peakKb = 0;  // with a peak report
};

Start start(const QString& program, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProgram(program);
    Start figures;
    Stopwatch watch(RUSAGE_CHILDREN);
    process.start();
    QByteArray output;
    while (!output.contains("painted\n") && watch.wallMs() < timeoutMs && process.waitForReadyRead(timeoutMs))
        output += process.readAllStandardOutput();
    if (output.contains("painted\n"))
        figures.wall = watch.wallMs();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        figures.wall = -1;
    }
    figures.cpu = watch.cpuElapsedMs();
    output += process.readAllStandardOutput();
    const int at = output.indexOf("peak-rss ");
    if (at >= 0)
        figures.peakKb = output.mid(at + 9).split('\n').first().toLong();
    return figures;
}

struct Series {
    std::vector<double> wall, cpu;
};

} // namespace

int main(int argc, char** argv)
{
    PlatformNotes::leaveOut();
    const int runs = BenchArguments(argc, argv, "[RUNS]    (11 runs by default)", 1).count(0, "RUNS", 11);
    BenchFolder root("shvstartup");
    const QString librariesHome = root.path() + "/libraries";
    qputenv("HOME", QFile::encodeName(librariesHome));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ownProcessTable(); // and the programs it starts
    FileTypes::initialize();
    class App app(argc, argv);

    const int largest = *std::max_element(std::begin(sizes), std::end(sizes));
    if (!writeLibraries(librariesHome, largest)) {
        fprintf(stderr, "could not make the libraries\n");
        return 1;
    }
    std::map<int, QString> homes;
    for (int size : sizes) {
        homes[size] = root.path() + QStringLiteral("/home-%1").arg(size);
        if (!makeHome(homes[size], librariesHome, size)) {
            fprintf(stderr, "could not make the home folder of %d libraries\n", size);
            return 1;
        }
    }
    const QString thumbnailsHome = root.path() + QStringLiteral("/home-%1-thumbnails").arg(largest);
    if (!makeHome(thumbnailsHome, librariesHome, largest, true)) {
        fprintf(stderr, "could not make the home folder with thumbnails shown\n");
        return 1;
    }
    // A user's files were written well before the program starts: let the made ones
    // settle, so that an equal stamp proves them unchanged as it does for a user's.
    std::this_thread::sleep_for(std::chrono::nanoseconds(FileStamp::settleNs) + std::chrono::milliseconds(100));

    const QString here = QCoreApplication::applicationDirPath();
    const QString program = here + "/installed-like/Shelvana Bench.app/Contents/MacOS/Shelvana Bench";
    const QString bare = here + "/bare_window";
    std::map<int, Series> shelvana, plain;
    for (int run = -1; run < runs; ++run) {
        for (int size : sizes) {
            const QProcessEnvironment environment = environmentFor(homes[size], size, false);
            const Start a = start(program, environment);
            const Start b = start(bare, environment);
            if (a.wall < 0 || b.wall < 0) {
                fprintf(stderr, "%s gave no first paint with %d libraries\n",
                        a.wall < 0 ? "the program" : "the bare Qt program", size);
                return 1;
            }
            if (run < 0) // the first run of each only warms the caches
                continue;
            shelvana[size].wall.push_back(a.wall);
            shelvana[size].cpu.push_back(a.cpu);
            plain[size].wall.push_back(b.wall);
            plain[size].cpu.push_back(b.cpu);
        }
    }
    std::vector<double> peakShelvana, peakShown, peakPlain;
    for (int run = 0; run < peakRuns; ++run) {
        const QProcessEnvironment environment = environmentFor(homes[largest], largest, true);
        peakShelvana.push_back(start(program, environment).peakKb / 1024.0);
        peakShown.push_back(start(program, environmentFor(thumbnailsHome, largest, true)).peakKb / 1024.0);
        peakPlain.push_back(start(bare, environment).peakKb / 1024.0);
    }

    printf("platform %s, medians of %d runs of each\n", qgetenv("QT_QPA_PLATFORM").constData(), runs);
    printf("%-12s %14s %14s %14s %14s %8s\n", "libraries", "Shelvana ms", "CPU ms", "bare Qt ms", "CPU ms", "ratio");
    for (int size : sizes) {
        const double a = median(shelvana[size].wall), b = median(plain[size].wall);
        printf("%-12d %14.1f %14.1f %14.1f %14.1f %7.2fx\n", size, a, median(shelvana[size].cpu), b,
               median(plain[size].cpu), a / b);
    }
    printf("peak memory with %d libraries, once every thumbnail is in (median of %d): "
           "Shelvana %.1f MB, with thumbnails shown %.1f MB, bare window %.1f MB\n",
           largest, peakRuns, median(peakShelvana), median(peakShown), median(peakPlain));
    for (const Target& t : targets)
        printTarget(qPrintable(QStringLiteral("start with %1 libraries / bare Qt").arg(t.libraries)),
                    median(shelvana[t.libraries].wall) / median(plain[t.libraries].wall), t.ratio);
    printTarget(qPrintable(QStringLiteral("peak memory with %1 libraries / bare window").arg(largest)),
                median(peakShelvana) / median(peakPlain), peakTarget);
    printTarget(qPrintable(QStringLiteral("peak memory, %1 with thumbnails shown / bare").arg(largest)),
                median(peakShown) / median(peakPlain), peakTarget);
    return 0;
}
