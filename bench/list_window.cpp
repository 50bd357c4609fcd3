// The start-up benchmark's yardstick: a plain Qt program that lists the same names as
// the program, those of the list folder's entries, in a QListWidget and nothing else,
// in a window of the main window's size; it reports its first paint once every name
// is in (and, when asked, its peak memory).
#include "FirstPaint.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QListWidget list;
    list.resize(600, 400);
    // An entry is every file of the list folder but the sidecars and the thumbnails.
    const QDir folder(QDir::homePath() + "/Library/Preferences/Shelvana/SVList");
    for (const QString& name : folder.entryList(QDir::Files)) {
        if (!name.startsWith(QLatin1String("._")) && !name.startsWith(QLatin1String("TB_")))
            list.addItem(name);
    }
    const int rows = qEnvironmentVariableIntValue("SHV_BENCH_ROWS");
    const auto ready = [&list, rows] { return list.count() >= rows; };
    if (peakReportWanted())
        reportFirstPaint(list.viewport(), ready, reportPeakMemoryAndExit);
    else
        reportFirstPaint(list.viewport(), ready);
    list.show();
    return app.exec();
}
