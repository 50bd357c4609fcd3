// Times the start of the program as a process, to the first paint of its shown
// window with lists of 0, 1, 200 and 2,000 libraries (with none, the empty list's
// disabled message counts as painted), interleaved with its yardstick in an order
// that turns from run to run: a plain Qt program that lists the same names (the list
// folder's entries in a QListWidget, nothing else), and a bare Qt program that shows
// an empty window. Each list has a home folder of its own, made once and left to
// settle before the runs, in each of the shapes below: the list's generator (or the
// program, for entries handed over) makes the libraries and entries, and "SV Prefs"
// is a second run's (version check and menu companion off, pictures hidden).
// Every figure and target line is given for each shape.
// A warm-up run of each is left out. Prints for each size the medians of wall and CPU
// time (user + system, every thread), the peak memory (median of a few runs, the
// program's taken once every thumbnail is delivered: resident, and the heap as the
// benchmark's heap counter, preloaded, counts it) and, with strace installed, the
// system calls of one run (every thread and child) and their number per entry; and
// for each the ratio to the list window. With $SHV_BENCH_CALLGRIND naming a folder (made
// when missing), also the instructions of one start of each under callgrind (slow; it
// needs valgrind), whose profiles it keeps there. Then the peak memory of the program with 2,000 libraries and thumbnails shown,
// and a line per target.
// With PROGRAMS, times those builds of the program's benchmark run (a
// "Shelvana Bench" executable of another build's bench/installed-like) in its place,
// interleaved with each other: before and after a change, on the same machine at the
// same time.
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise (under
// xvfb-run: QT_QPA_PLATFORM=xcb).
//
//   startup_bench [RUNS [PROGRAM...]]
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
#include "core/FileTypes.h"
#include "framework/FileStamp.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <thread>
#include <vector>

namespace {

constexpr int timeoutMs = 300000; // a start under callgrind included
constexpr int sizes[] = {0, 1, 200, 2000};
constexpr int peakRuns = 3;

// The targets against the list window: ratios of wall and CPU time (and instructions,
// when counted) at each size, system calls per entry from 200 libraries on (in all, and
// beyond the list window's), and the extra peak heap at 2,000.
struct Target {
    int libraries;
    double wall, cpu;
};
constexpr Target targets[] = {{1, 1.25, 1.5}, {200, 1.25, 1.5}, {2000, 1.25, 1.5}};
constexpr double instructionsTarget = 1.3;
constexpr double callsPerEntryTarget = 6;
constexpr int callsFrom = 200;
constexpr double extraPeakTargetMb = 6;

// The shapes of list a start is timed over: the benchmark's own, where every entry
// has a thumbnail file, and those users make, with none: as they are; with the
// welcome tip on (as it stays until its box is ticked) while the default library is
// there but not listed; and made by handing the libraries' folders to the program,
// with the welcome tip on as well.
struct ListShape {
    const char* name;
    bool thumbnails;
    bool welcomeTip;
    bool handedOver;
};
constexpr ListShape shapes[] = {
    {"bench list", true, false, false},
    {"no thumbnails", false, false, false},
    {"welcome tip", false, true, false},
    {"handed over", false, true, true},
};
constexpr int shapeCount = int(std::size(shapes));

// The entries of a list of that shape and length over the shared libraries.
bool makeEntries(const QString& librariesHome, const QString& listFolder, int libraries, const ListShape& shape)
{
    if (!shape.handedOver)
        return writeListEntries(librariesHome, listFolder, {.libraries = libraries, .thumbnails = shape.thumbnails});
    QStringList folders;
    for (int n = 0; n < libraries; ++n)
        folders << libraryFolder(librariesHome, n);
    return writeHandedOverEntries(folders, listFolder);
}

// A home folder of its own for a list of that many libraries (over the shared ones);
// with the welcome tip on, its default library is there, not listed.
bool makeHome(const QString& home, const QString& librariesHome, int libraries, const ListShape& shape,
              bool thumbnailsShown = false)
{
    const FolderItem prefsFolder(home + "/Library/Preferences/Shelvana");
    const QString listFolder = home + "/Library/Preferences/Shelvana/SVList";
    // A private runtime folder: the program's single-instance socket lives there.
    return QDir().mkpath(listFolder) && QDir().mkpath(home + "/run")
        && QFile::setPermissions(home + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        && (!shape.welcomeTip || QDir().mkpath(home + "/Pictures/iPhoto Library"))
        && makeEntries(librariesHome, listFolder, libraries, shape)
        && writeSecondRunPrefs(prefsFolder.child("SV Prefs"), QStringLiteral("Library 000"), thumbnailsShown,
                               shape.welcomeTip);
}

QProcessEnvironment environmentFor(const QString& home, int libraries, bool peak)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    environment.insert("XDG_CONFIG_HOME", home + "/.config");
    environment.insert("XDG_RUNTIME_DIR", home + "/run");
    environment.insert("SHV_BENCH_ROWS", QString::number(libraries));
    if (peak) {
        environment.insert("SHV_BENCH_PEAK", "1");
        // Named alone and found through the library path: the loader would take a space in
        // its folder's path for the end of a name in LD_PRELOAD.
        const QFileInfo counter(QStringLiteral(SHV_HEAP_COUNTER));
        const auto prepend = [&environment](const char* variable, const QString& item, QChar separator) {
            const QString now = environment.value(variable);
            environment.insert(variable, now.isEmpty() ? item : item + separator + now);
        };
        prepend("LD_LIBRARY_PATH", counter.path(), u':');
        prepend("LD_PRELOAD", counter.fileName(), u' ');
    }
    return environment;
}

struct Start {
    double wall = -1;           // ms to the report of the first paint; negative when none came
    double cpu = 0;             // ms of CPU the process spent in all
    long peakKb = 0;            // with a peak report
    std::optional<long> heapKb; // with a peak report from a program that reports its heap
};

Start start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProgram(program);
    process.setArguments(arguments);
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
    const auto reported = [&output](QByteArrayView label) -> std::optional<long> {
        const qsizetype at = output.indexOf(label);
        if (at < 0)
            return std::nullopt;
        return output.mid(at + label.size()).split('\n').first().toLong();
    };
    figures.peakKb = reported("peak-rss ").value_or(0);
    figures.heapKb = reported("peak-heap ");
    return figures;
}

// The system calls of one start to its first paint, every thread and child counted by
// strace; nullopt when strace is not installed or could not trace.
std::optional<long> systemCalls(const QString& program, const QProcessEnvironment& environment, const QString& report)
{
    static const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        return std::nullopt;
    QFile::remove(report);
    if (start(strace, {"-f", "-c", "-o", report, "--", program}, environment).wall < 0)
        return std::nullopt;
    QFile file(report);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The last line: "100.00 seconds usecs/call calls [errors] total".
    const QList<QByteArray> total = file.readAll().trimmed().split('\n').last().simplified().split(' ');
    if (total.size() < 5 || total.last() != "total")
        return std::nullopt;
    return total[3].toLong();
}

// The folder $SHV_BENCH_CALLGRIND names for the profiles of the instruction counts,
// made when missing; "" when none is named. The benchmark ends in words, before it
// makes anything, when it cannot count.
QString profilesFolder()
{
    const QString named = qEnvironmentVariable("SHV_BENCH_CALLGRIND");
    if (named.isEmpty())
        return {};
    const auto cannotCount = [](const QString& why) {
        failed("no instructions can be counted: " + why);
        std::exit(1);
    };
    if (QStandardPaths::findExecutable(QStringLiteral("valgrind")).isEmpty())
        cannotCount(QStringLiteral("valgrind is not installed (the package valgrind: scripts/install-deps valgrind)"));
    const QString folder = QDir(named).absolutePath();
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error)
        cannotCount(QStringLiteral("the folder for the profiles, %1, cannot be made: %2")
                        .arg(folder, QString::fromLocal8Bit(error.message())));
    return folder;
}

// The instructions of one start to its first paint, counted by callgrind, whose profile
// is left at `profile`; nullopt when it could not count.
std::optional<double> instructions(const QString& program, const QProcessEnvironment& environment,
                                   const QString& profile)
{
    static const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    const QStringList arguments{"--tool=callgrind", "--callgrind-out-file=" + profile, "--", program};
    if (start(valgrind, arguments, environment).wall < 0)
        return std::nullopt;
    QFile file(profile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("totals: ") || line.startsWith("summary: "))
            return line.mid(line.indexOf(' ') + 1).trimmed().toDouble();
    }
    return std::nullopt;
}

struct Figures {
    std::vector<double> wall, cpu, peakMb;
    std::vector<double> heapMb; // none when the program reports no heap
    std::optional<long> calls;
    std::optional<double> instructions;
};

// A list: its shape's index and its number of libraries.
using List = std::pair<int, int>;

struct Program {
    QString name;
    QString path;
    std::map<List, Figures> figures;
    std::vector<double> peakShownMb, heapShownMb;
};

// The peak memory of a run, resident and heap, in MB, added to the runs' figures.
void notePeak(const Start& run, std::vector<double>& peakMb, std::vector<double>& heapMb)
{
    peakMb.push_back(run.peakKb / 1024.0);
    if (run.heapKb)
        heapMb.push_back(*run.heapKb / 1024.0);
}

void printRow(const List& at, const Program& program, const Figures& list)
{
    const int libraries = at.second;
    const Figures& f = program.figures.at(at);
    printf("%-10d %-22s %9.1f %9.1f %8.1f", libraries, qPrintable(program.name), median(f.wall), median(f.cpu),
           median(f.peakMb));
    if (f.calls)
        printf(" %8ld %8.1f", *f.calls, libraries ? double(*f.calls) / libraries : 0.0);
    else
        printf(" %8s %8s", "-", "-");
    printf(" %8.2fx %8.2fx %+8.1f", median(f.wall) / median(list.wall), median(f.cpu) / median(list.cpu),
           median(f.peakMb) - median(list.peakMb));
    if (!f.heapMb.empty() && !list.heapMb.empty())
        printf(" %8.1f %+9.1f", median(f.heapMb), median(f.heapMb) - median(list.heapMb));
    else
        printf(" %8s %9s", "-", "-");
    if (f.instructions && list.instructions)
        printf(" %9.1f %9.2fx", *f.instructions / 1e6, *f.instructions / *list.instructions);
    printf("\n");
}

// A target line for a figure that is not a ratio.
void printLimit(const QString& what, double value, double limit, const char* unit)
{
    printf("target %-46s %6.1f %s  (<= %.1f %s)  %s\n", qPrintable(what), value, unit, limit, unit,
           value <= limit ? "met" : "missed");
}

// The target lines of a program on the lists of one shape, each named by the shape
// (and by the program, when there are several): every one, met or missed.
void printTargets(const Program& program, const Program& listWindow, int shape, bool named)
{
    const QString name = QString::fromLatin1(shapes[shape].name) + ": " + (named ? program.name + ": " : QString());
    for (const Target& t : targets) {
        const Figures& f = program.figures.at({shape, t.libraries});
        const Figures& list = listWindow.figures.at({shape, t.libraries});
        printTarget(qPrintable(name + QStringLiteral("wall with %1 libraries / list").arg(t.libraries)),
                    median(f.wall) / median(list.wall), t.wall);
        printTarget(qPrintable(name + QStringLiteral("CPU with %1 libraries / list").arg(t.libraries)),
                    median(f.cpu) / median(list.cpu), t.cpu);
    }
    for (const Target& t : targets) {
        const std::optional<double> counted = program.figures.at({shape, t.libraries}).instructions;
        const std::optional<double> list = listWindow.figures.at({shape, t.libraries}).instructions;
        if (counted && list)
            printTarget(qPrintable(name + QStringLiteral("instructions, %1 libraries / list").arg(t.libraries)),
                        *counted / *list, instructionsTarget);
    }
    for (int size : sizes) {
        const std::optional<long> calls = program.figures.at({shape, size}).calls;
        if (size >= callsFrom && calls)
            printLimit(name + QStringLiteral("system calls per entry, %1 libraries").arg(size), double(*calls) / size,
                       callsPerEntryTarget, "calls");
    }
    // The same beyond the list window's own, which a Qt window of that many rows makes
    // whatever the program does.
    for (int size : sizes) {
        const std::optional<long> calls = program.figures.at({shape, size}).calls;
        const std::optional<long> list = listWindow.figures.at({shape, size}).calls;
        if (size >= callsFrom && calls && list)
            printLimit(name + QStringLiteral("calls per entry beyond the list's, %1 libraries").arg(size),
                       double(*calls - *list) / size, callsPerEntryTarget, "calls");
    }
    const int largest = *std::max_element(std::begin(sizes), std::end(sizes));
    const Figures& peak = program.figures.at({shape, largest});
    const Figures& listPeak = listWindow.figures.at({shape, largest});
    if (!peak.heapMb.empty() && !listPeak.heapMb.empty())
        printLimit(name + QStringLiteral("peak heap over the list's, %1 libraries").arg(largest),
                   median(peak.heapMb) - median(listPeak.heapMb), extraPeakTargetMb, "MB");
    else
        printf("target %speak heap: not counted (no heap reported: a build older than the benchmark's heap "
               "counter, or a counter the loader could not preload, in a folder whose path holds a colon or a "
               "semicolon)\n",
               qPrintable(name));
}

} // namespace

int main(int argc, char** argv)
{
    PlatformNotes::leaveOut();
    const BenchArguments arguments(argc, argv, "[RUNS [PROGRAM...]]    (11 runs by default, of this build's program)",
                                   -1);
    const int runs = arguments.count(0, "RUNS", 11);
    QStringList shelvanaPaths;
    for (const QString& path : arguments.all().mid(1)) {
        if (!QFileInfo(path).isExecutable() || QFileInfo(path).isDir())
            arguments.refuse(QStringLiteral("\"%1\" is not a program").arg(path));
        shelvanaPaths << QFileInfo(path).absoluteFilePath();
    }
    const QString profiles = profilesFolder();
    BenchFolder root("shvstartup");
    const QString librariesHome = root.path() + "/libraries";
    qputenv("HOME", QFile::encodeName(librariesHome));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ownProcessTable(); // and the programs it starts
    FileTypes::initialize();
    class App app(argc, argv);

    const QString here = QCoreApplication::applicationDirPath();
    std::vector<Program> programs;
    for (const QString& path : shelvanaPaths)
        programs.push_back({QStringLiteral("Shelvana #%1").arg(programs.size() + 1), path});
    if (programs.empty())
        programs.push_back({"Shelvana", here + "/installed-like/Shelvana Bench.app/Contents/MacOS/Shelvana Bench"});
    const qsizetype shelvanas = qsizetype(programs.size());
    programs.push_back({"list window", here + "/list_window"});
    programs.push_back({"bare window", here + "/bare_window"});
    const Program& listWindow = programs[shelvanas];

    const int largest = *std::max_element(std::begin(sizes), std::end(sizes));
    BenchWatch::say(QStringLiteral("making %1 libraries and the home folders").arg(largest));
    if (!writeLibraries(librariesHome, largest)) {
        fprintf(stderr, "could not make the libraries\n");
        return 1;
    }
    std::vector<List> lists;
    std::map<List, QString> homes;
    for (int shape = 0; shape < shapeCount; ++shape) {
        for (int size : sizes) {
            const List list{shape, size};
            lists.push_back(list);
            homes[list] = root.path() + QStringLiteral("/home-%1-%2").arg(shape).arg(size);
            if (!makeHome(homes[list], librariesHome, size, shapes[shape])) {
                fprintf(stderr, "could not make the home folder of %d libraries, %s\n", size, shapes[shape].name);
                return 1;
            }
        }
    }
    const QString thumbnailsHome = root.path() + QStringLiteral("/home-%1-thumbnails").arg(largest);
    if (!makeHome(thumbnailsHome, librariesHome, largest, shapes[0], true)) {
        fprintf(stderr, "could not make the home folder with thumbnails shown\n");
        return 1;
    }
    // A user's files were written well before the program starts: let the made ones
    // settle, so that an equal stamp proves them unchanged as it does for a user's.
    std::this_thread::sleep_for(std::chrono::nanoseconds(FileStamp::settleNs) + std::chrono::milliseconds(100));

    const auto described = [](const List& list) {
        return QStringLiteral("%1 libraries, %2").arg(list.second).arg(shapes[list.first].name);
    };
    const auto failed = [&described](const Program& program, const List& list) {
        fprintf(stderr, "%s gave no first paint with %s\n", qPrintable(program.path), qPrintable(described(list)));
        return 1;
    };
    for (int run = -1; run < runs; ++run) {
        for (const List& list : lists) {
            BenchWatch::say(run < 0 ? QStringLiteral("%1, the warm-up run").arg(described(list))
                                    : QStringLiteral("%1, run %2 of %3").arg(described(list)).arg(run + 1).arg(runs));
            // The order turns from run to run, and goes the other way round every other
            // run: a program always started right after the same other one would pay for
            // what that one left behind each time (a turn alone keeps each program's
            // predecessor). So each follows both its neighbours in turn, and of two builds
            // compared neither always follows the other.
            const size_t count = programs.size();
            const size_t first = size_t(run + 1) % count;
            for (size_t k = 0; k < count; ++k) {
                Program& program = programs[run % 2 == 0 ? (first + k) % count : (first + count - k) % count];
                const Start s = start(program.path, {}, environmentFor(homes[list], list.second, false));
                if (s.wall < 0)
                    return failed(program, list);
                if (run < 0) // the first run of each only warms the caches
                    continue;
                program.figures[list].wall.push_back(s.wall);
                program.figures[list].cpu.push_back(s.cpu);
            }
        }
    }
    for (int run = 0; run < peakRuns; ++run) {
        BenchWatch::say(QStringLiteral("peak memory, run %1 of %2").arg(run + 1).arg(peakRuns));
        for (const List& list : lists) {
            for (Program& program : programs)
                notePeak(start(program.path, {}, environmentFor(homes[list], list.second, true)),
                         program.figures[list].peakMb, program.figures[list].heapMb);
        }
        for (qsizetype p = 0; p < shelvanas; ++p)
            notePeak(start(programs[p].path, {}, environmentFor(thumbnailsHome, largest, true)),
                     programs[p].peakShownMb, programs[p].heapShownMb);
    }
    for (const List& list : lists) {
        BenchWatch::say(QStringLiteral("%1, system calls").arg(described(list)));
        for (Program& program : programs)
            program.figures[list].calls = systemCalls(program.path, environmentFor(homes[list], list.second, false),
                                                      root.path() + "/strace");
    }

    for (const List& list : lists) {
        for (Program& program : programs) {
            if (profiles.isEmpty())
                continue;
            BenchWatch::say(QStringLiteral("%1, instructions of %2").arg(described(list), program.name));
            std::optional<double>& counted = program.figures[list].instructions;
            const QString profile = QStringLiteral("%1/%2-%3-%4.callgrind")
                                        .arg(profiles, QString(program.name).replace(' ', '-'))
                                        .arg(list.first)
                                        .arg(list.second);
            counted = instructions(program.path, environmentFor(homes[list], list.second, false), profile);
            if (!counted)
                ::failed(QStringLiteral("callgrind counted no instructions of %1 with %2 (%3)")
                             .arg(program.name, described(list), profile));
        }
    }

    printf("platform %s, medians of %d runs of each (peak memory: of %d)\n", qgetenv("QT_QPA_PLATFORM").constData(),
           runs, peakRuns);
    for (qsizetype p = 0; p < shelvanas && shelvanas > 1; ++p)
        printf("%s: %s\n", qPrintable(programs[p].name), qPrintable(programs[p].path));
    for (int shape = 0; shape < shapeCount; ++shape) {
        printf("\nlist shape: %s\n", shapes[shape].name);
        printf("%-10s %-22s %9s %9s %8s %8s %8s %9s %9s %8s %8s %9s%s\n", "libraries", "program", "wall ms", "CPU ms",
               "peak MB", "calls", "/entry", "wall/list", "CPU/list", "MB-list", "heap MB", "heap-list",
               profiles.isEmpty() ? "" : "    Minstr instr/list");
        for (int size : sizes) {
            for (const Program& program : programs)
                printRow({shape, size}, program, listWindow.figures.at({shape, size}));
        }
    }
    printf("\n");
    for (qsizetype p = 0; p < shelvanas; ++p) {
        printf("peak memory of %s with %d libraries and thumbnails shown: %.1f MB", qPrintable(programs[p].name),
               largest, median(programs[p].peakShownMb));
        if (!programs[p].heapShownMb.empty())
            printf(", heap %.1f MB", median(programs[p].heapShownMb));
        printf("\n");
    }
    for (int shape = 0; shape < shapeCount; ++shape) {
        for (qsizetype p = 0; p < shelvanas; ++p)
            printTargets(programs[p], listWindow, shape, shelvanas > 1);
    }
    if (!listWindow.figures.at({0, largest}).calls)
        printf("no system calls counted: strace is not installed or could not trace\n");
    return 0;
}
