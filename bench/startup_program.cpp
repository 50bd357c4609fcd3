// The main program as the start-up benchmark runs it: the shipped program's run, with
// a report of the first paint of the library list once its window is shown with
// $SHV_BENCH_ROWS rows (with none: once it shows the empty list's disabled message).
// With $SHV_BENCH_PEAK the run goes on until every thumbnail is delivered (each
// file's header read, the pictures of the rows shown decoded), then reports its
// peak memory.
#include "FirstPaint.h"
#include "OwnProcessTable.h"

#include "app/CommandLineItems.h"
#include "core/MainProgram.h"
#include "library/ThumbnailLoader.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"

#include <QTimer>

namespace {

// Polls until the list's thumbnails are all delivered.
void reportPeakOnceThumbnailsAreIn()
{
    auto* poll = new QTimer(ListWindow());
    QObject::connect(poll, &QTimer::timeout, [] {
        const auto* loader = ListWindow()->findChild<ThumbnailLoader*>();
        if (!loader || !loader->isLoading())
            reportPeakMemoryAndExit();
    });
    poll->start(1);
}

} // namespace

int main(int argc, char** argv)
{
    const int rows = qEnvironmentVariableIntValue("SHV_BENCH_ROWS");
    ownProcessTable();
    return runMainProgram(argc, argv, &CommandLineItems::paths, [rows] {
        ListBox3* list = ListWindow()->LibraryList();
        const auto ready = [list, rows] {
            if (!ListWindow()->isVisible())
                return false;
            return rows == 0 ? list->disabledNow : !list->disabledNow && list->ListCount() >= rows;
        };
        if (peakReportWanted())
            reportFirstPaint(list->viewport(), ready, reportPeakOnceThumbnailsAreIn);
        else
            reportFirstPaint(list->viewport(), ready);
    });
}
