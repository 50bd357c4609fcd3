/*
 * Finds, reads, writes and removes the sidecar file that stands beside an item. pathFor() joins
 * the item's folder, the sidecar prefix and the item's name. loadQuietly() reads the file through
 * RegularFile, which refuses links, up to largestSidecar bytes, and reports its stamp and whether
 * a failure was only for now. load() adds a warning logged once per path, and read() turns every
 * failure into an empty AppleDouble. removeLeftover() and moveOrphan() act only where the item
 * itself is absent.
 */
#include "framework/Sidecar.h"

#include "framework/AtomicFile.h"
#include "framework/FileCalls.h"
#include "framework/FileFacts.h"
#include "framework/FileName.h"
#include "framework/RegularFile.h"

#include <QMutex>
#include <QSet>

namespace {
// 64 MiB; a file larger than this is not read and load() answers nullopt.
constexpr qint64 largestSidecar = 64 * 1024 * 1024;

// Every look at an entry reads its sidecar again; one line per file says why it
// cannot be read, rather than one per look.
void warnOnce(const QString& path, const QString& why)
{
    // Shared by every call from any thread; it guards the set of paths already reported.
    static QMutex mutex;
    static QSet<QString> reported;
    const QMutexLocker lock(&mutex);
    if (reported.contains(path))
        return;
    reported.insert(path);
    qWarning("No Finder information for %s: %s", qUtf8Printable(FileName::shown(path)), qUtf8Printable(why));
}
} // namespace

bool Sidecar::isSidecarName(const QString& name)
{
    return name.startsWith(sidecarPrefix);
}

QString Sidecar::pathFor(const QString& itemPath)
{
    const QStringView folder = FileCalls::folderViewOf(itemPath);
    const QStringView name = FileCalls::nameViewOf(itemPath);
    QString path;
    path.reserve(folder.size() + 1 + sidecarPrefix.size() + name.size());
    // For an item /a/b/Doc, this is /a/b/ followed by the prefix and Doc; the reserve fits that
    // length exactly.
    return path.append(folder).append(u'/').append(sidecarPrefix).append(name);
}

std::optional<AppleDouble> Sidecar::loadQuietly(const QString& itemPath, QString* error, Found* found)
{
    RegularFile file(pathFor(itemPath), RegularFile::Links::Refuse);
    // Filled in before the missing check, so a caller also learns the stamp of a file that is not
    // there.
    if (found)
        *found = {file.stamp(), file.failedForNow()};
    // No sidecar is not an error: the item simply has an empty one.
    if (file.isMissing())
        return AppleDouble();
    const std::optional<QByteArray> bytes = file.readAll(largestSidecar);
    // Set again because the read itself may fail for lack of room, after the open succeeded.
    if (found)
        found->forNow = file.failedForNow();
    if (!bytes) {
        if (error)
            *error = file.lastError();
        return std::nullopt;
    }
    return AppleDouble::decode(*bytes);
}

std::optional<AppleDouble> Sidecar::load(const QString& itemPath, QString* error, Found* found)
{
    QString why;
    Found facts;
    std::optional<AppleDouble> sidecar = loadQuietly(itemPath, &why, &facts);
    if (found)
        *found = facts;
    if (!sidecar) {
        // The extra words tell the log reader that this failure is not final.
        warnOnce(pathFor(itemPath), facts.forNow ? why + QStringLiteral("; it is read again at the next look") : why);
        if (error)
            *error = why;
    }
    return sidecar;
}

AppleDouble Sidecar::read(const QString& itemPath)
{
    return load(itemPath).value_or(AppleDouble());
}

bool Sidecar::write(const QString& itemPath, const AppleDouble& sidecar, QString* error)
{
    return AtomicFile::write(pathFor(itemPath), sidecar.encode(), error); // which says why it failed
}

void Sidecar::removeLeftover(const QString& itemPath)
{
    // Removes the sidecar only when the item is gone and the sidecar is still there.
    if (!isPresent(itemPath) && isPresent(pathFor(itemPath)))
        FileCalls::unlink(pathFor(itemPath));
}

bool Sidecar::moveOrphan(const QString& itemPath, const QString& folder, QString* error)
{
    const QString to = folder + u'/' + sidecarName(FileCalls::nameOf(itemPath));
    QString why;
    // The checks run in order and only the first failure is given as the reason; nothing is moved
    // unless all of them pass.
    if (isPresent(itemPath))
        why = QStringLiteral("%1 is there").arg(FileName::shown(itemPath));
    else if (isPresent(to))
        why = QStringLiteral("%1 exists already").arg(FileName::shown(to));
    else if (!FileCalls::rename(pathFor(itemPath), to))
        why = QStringLiteral("could not move %1 to %2: %3")
                  .arg(FileName::shown(pathFor(itemPath)), FileName::shown(folder), qt_error_string());
    if (why.isEmpty())
        return true;
    if (error)
        *error = why;
    return false;
}
