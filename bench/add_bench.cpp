// Times adding 300 library folders at once to a list of 200 (offscreen): handed
// over by a second start (timed from the moment the socket's message arrives: kept in
// a record, then added) and
// dropped on the list; against, in the same run, a refresh of the resulting list
// of 500 and the 300 entries' bare durable writes (one whole-file write of an
// entry's sidecar each). Prints medians with CPU time beside wall time, the
// refreshes each way made, and a line per target.
//
//   add_bench [RUNS]
#include "BenchArguments.h"
#include "BenchHome.h"
#include "BenchWatch.h"
#include "LibraryListGenerator.h"
#include "Median.h"
#include "PlatformNotes.h"
#include "Timed.h"

#include "core/App.h"
#include "core/AppEvents.h"
#include "core/MainModuleLog.h"
#include "core/PrefsWindows.h"
#include "framework/AtomicFile.h"
#include "framework/Sidecar.h"
#include "library/ThumbnailLoader.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "platform/handover/HandOverMessage.h"
#include "platform/handover/HandOverRecords.h"
#include "platform/handover/ProcessIdentity.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int listedCount = 200;
constexpr int addedCount = 300;

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Lets the thumbnails of the last refresh arrive, so that no run pays for another's.
void settle(class ListWindow& window)
{
    auto* loader = window.findChild<ThumbnailLoader*>();
    while (loader && loader->isLoading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    QCoreApplication::processEvents();
}

// Back to the list of 200: whatever the last run added goes.
void restore(class ListWindow& window, const QSet<QString>& listed)
{
    const QString folder = App()->ListFolder.posixPath();
    for (const QString& name : namesIn(folder))
        if (!listed.contains(name))
            QFile::remove(folder + "/" + name);
    window.RefreshList(QStringLiteral("Library 000"), false, true);
    settle(window);
}

// How many times the list was rebuilt by work, from the activity log.
int refreshesOf(const QString& logPath, const std::function<void()>& work)
{
    MainModule::logFile = FolderItem(logPath);
    MainModule::logMode = 2;
    work();
    MainModule::logMode = 0;
    QFile log(logPath);
    return log.open(QIODevice::ReadOnly) ? int(log.readAll().count("Enter RefreshList")) : -1;
}

void printRow(const char* name, const Times& t)
{
    printf("%-44s %10.1f %10.1f\n", name, median(t.wall), median(t.cpu));
}

} // namespace

int main(int argc, char** argv)
{
    PlatformNotes::leaveOut();
    const int runs = BenchArguments(argc, argv, "[RUNS]    (7 runs by default)", 1).count(0, "RUNS", 7);
    BenchFolder home("shvbench");
    runOffscreenIn(home);
    class App app(argc, argv);

    App()->prefsFolder = FolderItem(home.path() + "/Library/Preferences/Shelvana");
    App()->ListFolder = App()->prefsFolder.child("SVList");
    const QString folder = App()->ListFolder.posixPath();
    QDir().mkpath(folder);
    QElapsedTimer made;
    made.start();
    if (!writeLibraryList(home.path(), folder, {.libraries = listedCount + addedCount})) {
        fprintf(stderr, "could not generate the list\n");
        return 1;
    }
    // The last 300 libraries leave the list, to be added again.
    QStringList added;
    for (int n = listedCount; n < listedCount + addedCount; ++n) {
        const QString name = QStringLiteral("Library %1").arg(n, 3, 10, QLatin1Char('0'));
        added << home.path() + "/Pictures/Libraries/" + name;
        for (const QString& file : {name, "._" + name, "TB_" + name + ".jpg", "._TB_" + name + ".jpg"})
            QFile::remove(folder + "/" + file);
    }
    const QStringList listedNames = namesIn(folder);
    const QSet<QString> listed(listedNames.begin(), listedNames.end());
    printf("generated %d libraries, %d of them listed, in %.1f s\n", listedCount + addedCount, listedCount,
           made.elapsed() / 1000.0);

    PrefsWindows::apply(PrefsWindows::defaults());
    class ListWindow& window = *ListWindow();
    window.resize(600, 500);
    QList<FolderItem> dropped;
    for (const QString& path : added)
        dropped << FolderItem(path);
    const QString scratch = home.path() + "/durable";
    QDir().mkpath(scratch);
    QFile model(folder + "/._Library 001"); // an entry's sidecar with no password
    const QByteArray sidecar = model.open(QIODevice::ReadOnly) ? model.readAll() : QByteArray();

    // What the running instance's listener does with a message, then its main thread.
    const auto handOverAdded = [&app, message = HandOverMessage::write(added)] {
        HandOverRecords records(handOverFolderPath());
        if (const std::optional<QString> pending =
                records.writePending(message, ProcessIdentity::of(QCoreApplication::applicationPid())))
            records.promise(*pending);
        openHandedOverItems(app);
    };
    restore(window, listed);
    const int handOverRefreshes = refreshesOf(home.path() + "/log-handover", handOverAdded);
    const int rowsAfterHandOver = window.LibraryList()->ListCount();
    restore(window, listed);
    const int dropRefreshes = refreshesOf(home.path() + "/log-drop", [&] { window.LibraryList_DropObject(dropped); });
    const int rowsAfterDrop = window.LibraryList()->ListCount();

    Times handOver, drop, refresh, durable;
    for (int run = 0; run < runs; ++run) {
        BenchWatch::say(QStringLiteral("run %1 of %2").arg(run + 1).arg(runs));
        restore(window, listed);
        timed(handOver, handOverAdded);
        settle(window);
        timed(refresh, [&] { window.RefreshList(QStringLiteral("Library 499"), false, true); });
        settle(window);
        restore(window, listed);
        timed(drop, [&] { window.LibraryList_DropObject(dropped); });
        settle(window);
        timed(refresh, [&] { window.RefreshList(QStringLiteral("Library 499"), false, true); });
        settle(window);
        timed(durable, [&] {
            for (int n = 0; n < addedCount; ++n)
                AtomicFile::write(scratch + QStringLiteral("/._%1").arg(n), sidecar);
        });
    }

    printf("rows after the hand-over %d, after the drop %d; refreshes: hand-over %d, drop %d\n", rowsAfterHandOver,
           rowsAfterDrop, handOverRefreshes, dropRefreshes);
    printf("%d runs; %-35s %10s %10s\n", runs, "", "median ms", "CPU ms");
    printRow("hand-over of 300 folders", handOver);
    printRow("drop of 300 folders", drop);
    printRow("refresh of the resulting 500", refresh);
    printRow("300 bare durable sidecar writes", durable);
    const double reference = median(refresh.wall);
    printf("target %-36s %6d    (1)       %s\n", "refreshes of the hand-over", handOverRefreshes,
           handOverRefreshes == 1 ? "met" : "missed");
    printf("target %-36s %6d    (1)       %s\n", "refreshes of the drop", dropRefreshes,
           dropRefreshes == 1 ? "met" : "missed");
    printTarget("hand-over / refresh", median(handOver.wall) / reference, 2.0);
    printTarget("drop / refresh", median(drop.wall) / reference, 2.0);
    printf("       %-36s %6.2fx\n", "durable writes alone / refresh", median(durable.wall) / reference);
    return 0;
}
