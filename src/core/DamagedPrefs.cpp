/*
 * Reads the preferences file at start-up and records whether the quit may write it again. read
 * checks the bytes with damageIn, sets a damaged file aside with keepAside, and leaves any reason
 * against writing in refusal, which writeRefusal reports until the next read.
 */
#include "core/DamagedPrefs.h"

#include "formats/SvPrefsLines.h"
#include "framework/AtomicFile.h"
#include "framework/Clock.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/RegularFile.h"

#include <QDateTime>

namespace DamagedPrefs {

namespace {

// Holds "" while the last read allows writing. Only read sets it, and read clears it first, so a
// refusal never outlives the next read.
QString refusal;

// Why bytes that were read are no "SV Prefs" the program wrote; "" when they are.
QString damageIn(const QByteArray& bytes)
{
    const std::optional<QString> text = SvPrefsLines::decodeStrict(bytes);
    if (!text)
        return QStringLiteral("it is no UTF-8 text");
    QStringList lines = SvPrefsLines::split(*text, SvPrefsLines::LineEnds::Any);
    // A final line end leaves one empty last piece, which is no line of its own. Without this, a
    // file of exactly lineCount lines ending in a line break would count as one line too many.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() > SvPrefsLines::lineCount)
        return QStringLiteral("it has %1 lines, more than %2").arg(lines.size()).arg(SvPrefsLines::lineCount);
    return {};
}

bool keepAside(const FolderItem& file, QString* error)
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(Clock::realtimeNs() / 1000000);
    const QString name = file.name()
                       + QStringLiteral(" (unreadable %1)").arg(now.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")));
    const FolderItem aside = file.parent().child(name);
    // A regular file is copied, leaving the original in place for the quit to write over. Anything
    // else, or a failed copy, is renamed instead.
    if (FileCalls::targetKindOf(file.posixPath()) == FileCalls::Kind::File
        && AtomicFile::copy(file.posixPath(), aside.posixPath(), error))
        return true;
    FolderItem moved = file;
    if (moved.rename(name))
        return true;
    *error = moved.lastError();
    return false;
}

} // namespace

Found read(const FolderItem& file)
{
    refusal.clear();
    RegularFile opened(file.posixPath(), RegularFile::Links::Follow);
    if (opened.isMissing())
        return {};
    Found found{true, opened.readAll(SvPrefsLines::largestFile)};
    if (!found.bytes && opened.failedForNow()) {
        refusal = QStringLiteral("%1 could not be read this time (%2)")
                      .arg(FileName::shown(file.posixPath()), opened.lastError());
        qWarning("%s; it is left as it is and not written over", qUtf8Printable(refusal));
        return found;
    }
    // When nothing was read for any other reason, that counts as damage, with the read error as
    // its reason.
    const QString damage = found.bytes ? damageIn(*found.bytes) : opened.lastError();
    if (damage.isEmpty())
        return found;
    QString why;
    if (keepAside(file, &why)) {
        qWarning("%s cannot be read as it stands (%s); it is kept beside itself",
                 qUtf8Printable(FileName::shown(file.posixPath())), qUtf8Printable(damage));
    } else {
        refusal = QStringLiteral("%1 cannot be read as it stands (%2) and could not be kept aside (%3)")
                      .arg(FileName::shown(file.posixPath()), damage, why);
        qWarning("%s; it is not written over", qUtf8Printable(refusal));
    }
    return found;
}

QString writeRefusal()
{
    return refusal;
}

} // namespace DamagedPrefs
