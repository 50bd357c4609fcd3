#pragma once

#include "BenchWatch.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

// Says on standard error why a step of a benchmark failed, so that no failure ends a
// benchmark without a word; answers false, for `return failed(why);`.
inline bool failed(const QString& why)
{
    std::fprintf(stderr, "%s\n", qPrintable(why));
    return false;
}

// Writes a file plainly (nothing flushed to disk), as the generators make what a
// benchmark measures; false, with the reason told, when it cannot.
inline bool writePlain(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return failed(QStringLiteral("%1: %2").arg(path, file.errorString()));
    return true;
}

// A benchmark's temporary folder, "<prefix>-XXXXXX" in the system's temporary folder,
// removed at its end and on an interrupt (BenchWatch).
// The benchmark ends in words (status 1) when it cannot be made, before anything is
// made elsewhere in its place: with $TMPDIR naming no folder, Qt's temporary folder
// is "" and the folder would be made in the current one, or in "/".
class BenchFolder : public QTemporaryDir {
public:
    explicit BenchFolder(const char* prefix) : QTemporaryDir(pattern(prefix))
    {
        if (!isValid())
            endFor(QStringLiteral("no temporary folder in %1: %2").arg(QDir::tempPath(), errorString()));
        BenchWatch::removeOnInterrupt(path());
    }
    // Forgotten only once removed: an interrupt meanwhile finishes the removal.
    ~BenchFolder()
    {
        remove();
        BenchWatch::forget(path());
    }

private:
    static QString pattern(const char* prefix)
    {
        const QString temporary = QDir::tempPath();
        if (temporary.isEmpty())
            endFor(QStringLiteral("no temporary folder: $TMPDIR (%1) names none").arg(qEnvironmentVariable("TMPDIR")));
        return temporary + u'/' + QLatin1String(prefix) + QStringLiteral("-XXXXXX");
    }
    [[noreturn]] static void endFor(const QString& why)
    {
        failed(why);
        std::exit(1);
    }
};
