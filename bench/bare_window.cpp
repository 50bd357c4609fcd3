// The start-up benchmark's yardstick: a bare Qt program that shows a window of the
// main window's size and reports its first paint (and, when asked, its peak memory).
#include "FirstPaint.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(600, 400);
    if (peakReportWanted())
        reportFirstPaint(
            &window, [] { return true; }, reportPeakMemoryAndExit);
    else
        reportFirstPaint(&window, [] { return true; });
    window.show();
    return app.exec();
}
