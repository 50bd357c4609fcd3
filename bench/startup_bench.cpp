// Times the start of the program as a process, to the first paint of its shown
// window with a list of 200 libraries, and in the same run a bare Qt program to the
// first paint of its shown window. The home folder is made once: the list's
// generator makes the libraries, entries and thumbnails, and "SV Prefs" is a second
// run's (welcome tip, version check and menu companion off). Runs alternate; a
// warm-up run of each is left out. Prints medians, best times and their ratio.
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise (under
// xvfb-run: QT_QPA_PLATFORM=xcb).
//
//   startup_bench [RUNS] [LIBRARIES]
#include "LibraryListGenerator.h"
#include "Median.h"

#include "core/App.h"
#include "core/FileTypes.h"
#include "core/MainModulePrefs.h"
#include "core/PrefsFile.h"
#include "core/PrefsWindows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTimeoutMs = 60000;

// "SV Prefs" as a run that is not the first leaves it, with nothing shown or
// started besides the main window.
bool writeSecondRunPrefs(const FolderItem& file, const QString& selectedEntry)
{
    using namespace MainModule;
    initDefaults();
    resetPrefs(-1);
    launchCount = 2;
    supressTipWelcome = true;
    checkVersionAtStartup = false;
    ShvMMode = ShvMLogin = false;
    PrefsWindowState state = PrefsWindows::defaults();
    state.selectedEntry = selectedEntry;
    return PrefsFile::save(file, PrefsFile::write(state));
}

// Milliseconds from the start of the process to its report of the first paint;
// negative when it gave none.
double timeToFirstPaint(const QString& program, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProgram(program);
    QElapsedTimer timer;
    timer.start();
    process.start();
    QByteArray output;
    while (!output.contains("painted\n") && timer.elapsed() < kTimeoutMs && process.waitForReadyRead(kTimeoutMs))
        output += process.readAllStandardOutput();
    const double ms = output.contains("painted\n") ? timer.nsecsElapsed() / 1e6 : -1;
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + "/shvstartup-XXXXXX");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/.config"));
    // A private runtime folder: the program's single-instance socket lives there.
    QDir().mkpath(home.path() + "/run");
    QFile::setPermissions(home.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path() + "/run"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    FileTypes::initialize();
    class App app(argc, argv);
    const int runs = argc > 1 ? std::max(QString(argv[1]).toInt(), 1) : 11;
    const int libraries = argc > 2 ? QString(argv[2]).toInt() : 200;

    App()->prefsFolder = FolderItem(home.path() + "/Library/Preferences/Shelvana");
    App()->ListFolder = App()->prefsFolder.child("SVList");
    QDir().mkpath(App()->ListFolder.posixPath());
    if (!writeLibraryList(home.path(), App()->ListFolder.posixPath(), {.libraries = libraries})
        || !writeSecondRunPrefs(App()->prefsFolder.child("SV Prefs"), QStringLiteral("Library 000"))) {
        fprintf(stderr, "could not make the home folder\n");
        return 1;
    }

    const QString here = QCoreApplication::applicationDirPath();
    const QString program = here + "/Shelvana Bench.app/Contents/MacOS/Shelvana Bench";
    const QString bare = here + "/bare_window";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SHV_BENCH_ROWS", QString::number(libraries));

    std::vector<double> shelvana, plain;
    for (int run = -1; run < runs; ++run) {
        const double a = timeToFirstPaint(program, environment);
        const double b = timeToFirstPaint(bare, environment);
        if (a < 0 || b < 0) {
            fprintf(stderr, "%s gave no first paint\n", a < 0 ? "the program" : "the bare Qt program");
            return 1;
        }
        if (run >= 0) {   // the first run of each only warms the caches
            shelvana.push_back(a);
            plain.push_back(b);
        }
    }
    printf("platform %s, %d libraries, %d runs of each\n", qgetenv("QT_QPA_PLATFORM").constData(), libraries, runs);
    printf("%-44s %10s %10s\n", "to the first paint of the shown window", "best ms", "median ms");
    printf("%-44s %10.1f %10.1f\n", "Shelvana with its list",
           *std::min_element(shelvana.begin(), shelvana.end()), median(shelvana));
    printf("%-44s %10.1f %10.1f\n", "bare Qt program", *std::min_element(plain.begin(), plain.end()), median(plain));
    printf("ratio Shelvana / bare Qt (medians): %.1f\n", median(shelvana) / median(plain));
    printf("target 500 ms: %s\n", median(shelvana) <= 500 ? "met" : "missed");
    return 0;
}
