/*
 * Writes timestamped log entries while logMode and logFile allow it, and keeps in tabLevel the
 * indentation that all entries share.
 */
#include "core/MainModuleLog.h"

#include "framework/TextOutputStream.h"

#include <QDateTime>
#include <QLocale>

namespace MainModule {
int logMode = 0;
FolderItem logFile;
FolderItem FDlogFile;
QString tabLevel;
} // namespace MainModule

void MainModule::makeLogEntry(const QString& message, int level)
{
    // Taken away even when nothing is written, so indentation stays balanced while logging is off.
    if (level == -1)
        detab();
    if (logMode <= 0 || logFile.isNil())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    const QString entry = locale.toString(now.date(), QLocale::ShortFormat) + ", "
                        + locale.toString(now.time(), QLocale::LongFormat) + ": " + tabLevel + message + "\r";
    std::unique_ptr<TextOutputStream> out;
    // Mode 1 calls createTextFile for every entry; modes above 2 write nothing.
    if (logMode == 1)
        out = logFile.createTextFile();
    else if (logMode == 2)
        out = logFile.appendToTextFile();
    if (out) {
        out->write(entry);
        out->close();
    }
    if (level == 1)
        entab();
}

void MainModule::entab()
{
    tabLevel += u'\t';
}

void MainModule::detab()
{
    // On an empty tabLevel this does nothing, so extra detabs cannot go below zero.
    tabLevel.chop(1);
}
