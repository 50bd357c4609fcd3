// The main program as the start-up benchmark runs it: the shipped program's run, with
// a report of the first paint of the library list once its window is shown with
// $SHV_BENCH_ROWS rows.
#include "FirstPaint.h"

#include "core/MainProgram.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"

int main(int argc, char** argv)
{
    const int rows = qEnvironmentVariableIntValue("SHV_BENCH_ROWS");
    return runMainProgram(argc, argv, [rows] {
        ListBox3* list = ListWindow()->LibraryList();
        reportFirstPaint(list->viewport(), [list, rows] {
            return ListWindow()->isVisible() && !list->disabledNow && list->ListCount() >= rows;
        });
    });
}
