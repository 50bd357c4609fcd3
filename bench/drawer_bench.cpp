// Times the information drawer against the bare work it wraps, in the same run:
//   - a selection change to a filled drawer (tree, title, statistics) for a generated
//     AlbumData.xml, against the bare album-data load, with the longest stall of the
//     main loop while the drawer fills (the lateness of a 1 ms timer);
//   - the whole-library size line against bare `du -sk` on one generated tree.
//
//   drawer_bench [IMAGES [FILES]]     defaults: 100000 images (about 60 MB), 50000 files
#include "AlbumDataGenerator.h"
#include "BenchArguments.h"
#include "BenchFailure.h"
#include "BenchWatch.h"
#include "Median.h"
#include "OwnProcessTable.h"
#include "PlatformNotes.h"

#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "libinfo/AlbumDataLoad.h"
#include "libinfo/InfoDrawer.h"
#include "libinfo/MainModuleAlbumData.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "mainwindow/MetalButton.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int runs = 5; // medians of five: a loaded virtual machine varies run to run

// Runs the event loop, idle between events as the program's is, until done() holds.
template <typename Done>
void waitUntil(Done done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The same, with a 1 ms timer running; answers its longest lateness.
template <typename Done>
double runUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    double stall = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        stall = std::max(stall, (now - last) / 1e6 - 1);
        last = now;
    });
    tick.start(1);
    waitUntil(done);
    return stall;
}

double seconds(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    PlatformNotes::leaveOut();
    const BenchArguments arguments(argc, argv, "[IMAGES [FILES]]    (100000 images, 50000 files by default)", 2);
    const int images = arguments.count(0, "IMAGES", 100000);
    const int files = arguments.count(1, "FILES", 50000);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ownProcessTable();
    class App app(argc, argv);
    BenchFolder dir("shvbench");
    const QString library = dir.path() + "/Library";
    QDir().mkpath(library);
    const QString data = library + "/AlbumData.xml";
    if (!writeAlbumData(data, {images, 500, 200}))
        return 1;
    QDir().mkpath(dir.path() + "/SVList");
    App()->ListFolder = FolderItem(dir.path() + "/SVList");
    App()->MakeAlias(FolderItem(library), App()->ListFolder);

    class ListWindow* window = ListWindow();
    MainModule::IL = InfoDrawer()->InfoList();
    window->LibraryList()->AddRow(QStringList{"Library", "", "2", {}, "false", {}, "0;0"});
    window->InfoMB()->value = true;
    const FolderItem file(data);

    std::vector<double> bare, drawer, stalls;
    for (int run = 0; run < runs; ++run) {
        BenchWatch::say(QStringLiteral("the drawer, run %1 of %2").arg(run + 1).arg(runs));
        QElapsedTimer timer;
        timer.start();
        const PlistDictionary root = MainModule::loadAlbumDataFile(file);
        bare.push_back(seconds(timer));

        file.setModificationDate(QDateTime::currentDateTime().addSecs(run + 1)); // no reuse of the last read
        window->LibraryList()->setListIndex(-1);
        timer.restart();
        window->LibraryList()->setListIndex(0);
        stalls.push_back(runUntil([&] {
            return !AlbumDataLoad::instance().isLoading() && !window->autoMode
                && InfoDrawer()->InfoList()->ListCount() > 0;
        }));
        drawer.push_back(seconds(timer));
    }
    std::printf("AlbumData.xml of %d images (%.1f MB), medians of %d, 8 cores (virtualised)\n", images,
                QFileInfo(data).size() / 1e6, runs);
    std::printf("  bare load       %8.3f s\n  filled drawer   %8.3f s   ratio %.2fx (target <= 1.3x)\n", median(bare),
                median(drawer), median(drawer) / median(bare));
    std::printf("  longest main-loop stall while filling: %.1f ms (target <= 50 ms)\n", median(stalls));

    const QString tree = dir.path() + "/Library/Originals";
    for (int i = 0; i < files; ++i) {
        const QString folder = QString("%1/%2").arg(tree).arg(i / 500);
        if (i % 500 == 0)
            QDir().mkpath(folder);
        if (!writePlain(QString("%1/%2.jpg").arg(folder).arg(i), QByteArray(1000 + i % 3000, 'x')))
            return 1;
    }
    std::vector<double> du, sizeLine;
    for (int run = 0; run < runs; ++run) {
        BenchWatch::say(QStringLiteral("the size line, run %1 of %2").arg(run + 1).arg(runs));
        QElapsedTimer timer;
        timer.start();
        QProcess duRun;
        duRun.setStandardOutputFile(QProcess::nullDevice());
        duRun.start("du", {"-sk", library});
        if (!duRun.waitForStarted())
            return failed(QStringLiteral("could not start du: %1").arg(duRun.errorString())), 1;
        duRun.waitForFinished(-1);
        du.push_back(seconds(timer));
        InfoDrawer()->InfoList()->setListIndex(0);
        timer.restart();
        window->RefreshInfo();
        waitUntil([] { return InfoDrawer()->InfoST()->text().contains("Size: "); });
        sizeLine.push_back(seconds(timer));
    }
    std::printf("Library folder of %d files\n  du -sk          %8.3f s\n  size line       %8.3f s   ratio %.2fx "
                "(target <= 1.1x)\n",
                files, median(du), median(sizeLine), median(sizeLine) / median(du));
    return 0;
}
