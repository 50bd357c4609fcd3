// Times loading AlbumData.xml into the album dictionary against libplist's XML
// reader and a floor no reader can beat (reading the file as the reader reads it and
// one memchr pass over it): loads alternating in this process, medians of wall and
// CPU time. Then, in child processes that do one kind of load each, the peak memory
// (maximum resident set), python3's plistlib and one pass of the statistics queries.
// Ends with a line per file: libplist / album dictionary against the target.
//
//   albumdata_bench                 generate 1, 5, 10 and 60 MB files (the 10 MB one written
//                                   before events and faces) in a temporary folder, and compare
//   albumdata_bench FILE...         compare on existing files
//   albumdata_bench --generate FILE IMAGES
#include "AlbumDataGenerator.h"
#include "BenchArguments.h"
#include "BenchFailure.h"
#include "BestOf.h"

#include "Median.h"
#include "PlatformNotes.h"
#include "Timed.h"

#include "framework/FolderItem.h"
#include "framework/MappedMemory.h"
#include "libinfo/MainModuleAlbumData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <plist/plist.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

const char* const plistlibScript =
    "import plistlib, sys, time\n"
    "data = open(sys.argv[1], 'rb').read()\n"
    "t = time.perf_counter()\n"
    "plistlib.loads(data)\n"
    "t = time.perf_counter() - t\n"
    "hwm = [l.split()[1] for l in open('/proc/self/status') if l.startswith('VmHWM:')][0]\n"
    "print('%.6f 0 %s' % (t, hwm))\n";

// The child's own peak of resident memory in kB (after an exec, what the system
// reports for the whole process still counts the parent's).
long peakKB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

struct Figures {
    double load = 0;    // seconds
    double queries = 0; // seconds
    double peakMB = 0;
    double userSeconds = 0; // the whole child, start-up and every run included
    double systemSeconds = 0;
    bool ok = false;
};

template <typename Value>
int countOf(const Value& value)
{
    return value.isNil() ? 0 : value.count();
}

// The statistics text's queries: totals by type below every top-level folder, the
// rolls, the faces and the master album's count, and a value read from each album.
// Libraries written before events and faces have no rolls and no faces.
int statisticsPass(const PlistDictionary& root)
{
    using namespace MainModule;
    int sum = countOf(CFArrayForKey(root, "List of Rolls")) + countOf(CFDictionaryForKey(root, "List of Faces"));
    const PlistArray albums = CFArrayForKey(root, "List of Albums");
    for (int i = 0; i < countOf(albums); ++i) {
        const PlistValue element = albums.at(i);
        if (!element.is(PlistKind::Dictionary))
            continue;
        const PlistDictionary album = element.toDictionary();
        const int id = intForKey(album, "AlbumId");
        sum += valueForAlbumKey(root, id, "PhotoCount").size();
        if (album.hasKey("Parent") || stringForKey(album, "Album Type").compare("Folder", Qt::CaseInsensitive))
            continue;
        for (const char* type : {"Regular", "Smart", "Folder", "Book", "Slideshow"})
            sum += albumTypeCountForFolder(root, id, type, true);
    }
    return sum + int(albumByName(root, "photos").isNil());
}

int childShelvana(const QString& path)
{
    PlistDictionary root;
    const double load = bestOf([&] {
        root = PlistDictionary(); // one dictionary at a time, as the drawer holds it
        root = MainModule::loadAlbumDataFile(FolderItem(path));
    });
    int sum = 0;
    const double queries = bestOf([&] { sum = statisticsPass(root); });
    std::printf("%.6f %.6f %ld\n", root.isNil() ? -1.0 : load, queries, peakKB());
    return sum < 0;
}

// One memchr pass over every byte, for one that no property list holds.
bool onePass(const char* begin, const char* end)
{
    return std::memchr(begin, '\0', size_t(end - begin)) == nullptr;
}

// Brings the file in as the album dictionary's reader does and passes over it once;
// false when the file cannot be had.
bool floorPass(const QString& path)
{
    const std::shared_ptr<MappedMemory> bytes = MappedMemory::ofFile(path);
    return bytes && onePass(bytes->data(), bytes->data() + bytes->size());
}


int childFloor(const QString& path)
{
    bool ok = false;
    const double load = bestOf([&] { ok = floorPass(path); });
    std::printf("%.6f 0 %ld\n", ok ? load : -1.0, peakKB());
    return 0;
}

int childLibplist(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("%1: %2").arg(path, file.errorString())), 1;
    const QByteArray bytes = file.readAll();
    plist_t root = nullptr;
    const double load = bestOf([&] {
        plist_free(root);
        root = nullptr;
        plist_from_xml(bytes.constData(), uint32_t(bytes.size()), &root);
    });
    std::printf("%.6f 0 %ld\n", root ? load : -1.0, peakKB());
    plist_free(root);
    return 0;
}

// Runs a child with an argument list and reads its one line of figures.
Figures runChild(std::vector<std::string> args)
{
    Figures f;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return failed(QStringLiteral("no pipe to a child: %1").arg(qt_error_string(errno))), f;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return failed(QStringLiteral("could not start %1: %2").arg(argv[0], qt_error_string(spawned))), f;
    }
    char line[256] = {};
    FILE* out = fdopen(pipeFds[0], "r");
    const bool read = std::fgets(line, sizeof line, out) != nullptr;
    std::fclose(out);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    f.userSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6;
    f.systemSeconds = usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    f.ok = read && WIFEXITED(status) && WEXITSTATUS(status) == 0
        && std::sscanf(line, "%lf %lf %lf", &f.load, &f.queries, &f.peakMB) == 3 && f.load >= 0;
    f.peakMB /= 1024;
    return f;
}

// One timed load; what it made is given back afterwards, untimed.
bool timeLoad(Times& loads, const std::function<bool()>& load, const std::function<void()>& release)
{
    bool ok = false;
    timed(loads, [&] { ok = load(); });
    release();
    return ok;
}

struct Medians {
    double shv = 0, lib = 0, floor = 0;
};

// The album dictionary, libplist and the floor loading the file in turn, in this
// process: at least 15 rounds when a load takes under 10 ms, else 11.
Medians alternatingLoads(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("%1: %2").arg(path, file.errorString())), Medians{};
    const QByteArray bytes = file.readAll(); // libplist reads from memory
    Times shv, lib, floor;
    PlistDictionary root;
    plist_t plist = nullptr;
    bool ok = true;
    const int rounds = bytes.size() < 4 * 1048576 ? 15 : 11;
    for (int round = 0; round < rounds && ok; ++round) {
        ok = timeLoad(
                 shv, [&] { return !(root = MainModule::loadAlbumDataFile(FolderItem(path))).isNil(); },
                 [&] { root = PlistDictionary(); })
          && timeLoad(
                 lib, [&] { return plist_from_xml(bytes.constData(), uint32_t(bytes.size()), &plist), plist; },
                 [&] {
                     plist_free(plist);
                     plist = nullptr;
                 })
          && timeLoad(
                 floor, [&] { return floorPass(path); }, [] {});
    }
    if (!ok) {
        std::printf("  a load failed\n");
        return {};
    }
    std::printf("  %d alternating loads each, in this process %12s %10s\n", rounds, "median ms", "CPU ms");
    const auto row = [](const char* name, const Times& l) {
        std::printf("  %-42s %12.2f %10.2f\n", name, median(l.wall), median(l.cpu));
    };
    row("album dictionary", shv);
    row("libplist plist_from_xml (file read before)", lib);
    row("floor: read, one memchr pass", floor);
    return {median(shv.wall), median(lib.wall), median(floor.wall)};
}

struct Target {
    std::string file;
    double sizeMB = 0;
    double ratio = 0;
};
std::vector<Target> targets;

struct ChildFigures {
    Figures shv, lib, py, floor;
};

// Each kind of load alone in a child process, before this process has loaded
// anything: a child started later would report this process's own peak as its own.
ChildFigures childRuns(const std::string& self, const QString& path)
{
    const std::string file = path.toStdString();
    return {runChild({self, "--child-shelvana", file}), runChild({self, "--child-libplist", file}),
            runChild({"python3", "-c", plistlibScript, file}), runChild({self, "--child-floor", file})};
}

void compare(const QString& path, const ChildFigures& c)
{
    const std::string file = path.toStdString();
    const double sizeMB = QFileInfo(path).size() / 1048576.0;
    std::printf("\n%s: %.1f MB\n", file.c_str(), sizeMB);
    const Medians m = alternatingLoads(path);
    if (m.shv > 0) {
        std::printf("  libplist / album dictionary: %.1fx (target >= 4x)\n", m.lib / m.shv);
        std::printf("  album dictionary / floor: %.1fx\n", m.shv / m.floor);
        targets.push_back({file, sizeMB, m.lib / m.shv});
    }
    std::printf("  in child processes, best of %d %-8s %8s %9s %10s %12s\n", runs, "", "load s", "peak MB", "peak/file",
                "child u/s s");
    auto row = [&](const char* name, const Figures& f) {
        if (f.ok)
            std::printf("  %-36s %8.3f %9.1f %10.2f %6.2f/%.2f\n", name, f.load, f.peakMB, f.peakMB / sizeMB,
                        f.userSeconds, f.systemSeconds);
        else
            std::printf("  %-36s %8s\n", name, "failed");
    };
    row("album dictionary", c.shv);
    row("libplist plist_from_xml", c.lib);
    row("python3 plistlib", c.py);
    row("floor: read, one memchr pass", c.floor);
    if (c.shv.ok)
        std::printf("  statistics queries: %.4f s\n", c.shv.queries);
    if (c.shv.ok && c.py.ok)
        std::printf("  plistlib (one run) / album dictionary: %.1fx\n", c.py.load / c.shv.load);
}

void compareAll(const std::string& self, const QStringList& paths)
{
    std::vector<ChildFigures> children;
    for (const QString& path : paths)
        children.push_back(childRuns(self, path));
    for (int k = 0; k < paths.size(); ++k)
        compare(paths[k], children[size_t(k)]);
    std::printf("\n");
    for (const Target& t : targets)
        std::printf("target libplist / album dictionary at %5.1f MB: %5.1fx (>= 4x) %s\n", t.sizeMB, t.ratio,
                    t.ratio >= 4 ? "met" : "missed");
}

} // namespace

int main(int argc, char** argv)
{
    PlatformNotes::leaveOut();
    const BenchArguments arguments(argc, argv, "[FILE...]  |  --generate FILE IMAGES", -1);
    QCoreApplication app(argc, argv);
    const QStringList& args = arguments.all();
    if (args.size() == 2 && args[0] == "--child-shelvana")
        return childShelvana(args[1]);
    if (args.size() == 2 && args[0] == "--child-libplist")
        return childLibplist(args[1]);
    if (args.size() == 2 && args[0] == "--child-floor")
        return childFloor(args[1]);
    if (!args.isEmpty() && args[0] == "--generate") {
        if (args.size() != 3)
            arguments.refuse(QStringLiteral("--generate takes FILE and IMAGES"));
        return writeAlbumData(args[1], {arguments.count(2, "IMAGES", 0), 500, 200}) ? 0 : 1;
    }

    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    if (!args.isEmpty()) {
        for (const QString& file : args) {
            if (!QFileInfo(file).isFile())
                arguments.refuse(QStringLiteral("\"%1\" is not a file").arg(file));
        }
        compareAll(self, args);
        return 0;
    }
    BenchFolder dir("shvbench");
    const AlbumDataShape shapes[] = {{1600, 8, 200}, {8000, 40, 200}, {16000, 80, 200, false}, {100000, 500, 200}};
    QStringList paths;
    for (const AlbumDataShape& shape : shapes) {
        const QString path = dir.filePath(
            QStringLiteral("AlbumData-%1%2.xml").arg(shape.images).arg(shape.rollsAndFaces ? "" : "-before-faces"));
        if (!writeAlbumData(path, shape))
            return 1;
        paths << path;
    }
    compareAll(self, paths);
    return 0;
}
