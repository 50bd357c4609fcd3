#pragma once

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

// Ends the benchmark in words (status 1) when its temporary folder could not be made,
// before anything is made in its place.
inline void needFolder(const QTemporaryDir& dir)
{
    if (dir.isValid())
        return;
    failed(QStringLiteral("no temporary folder in %1: %2").arg(QDir::tempPath(), dir.errorString()));
    std::exit(1);
}
