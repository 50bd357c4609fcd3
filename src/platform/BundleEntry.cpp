/*
 * Writes a desktop entry beside an application bundle so that a file manager can start the
 * bundle's program. pathFor derives the entry's name from the bundle's name. canName and
 * canHaveEntry check whether paths can be written into an entry. write checks the program, icon
 * and entry paths, composes the entry text, writes it whole, makes it executable and then asks gio
 * to mark it trusted.
 */
#include "platform/BundleEntry.h"

#include "formats/DesktopEntry.h"
#include "framework/AtomicFile.h"
#include "framework/FailureLog.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "platform/Bundle.h"

#include <QProcess>
#include <QStandardPaths>

namespace BundleEntry {

namespace {

// How long markTrusted waits for gio before killing it: ten seconds.
constexpr int gioLimitMs = 10'000;

using FailureLog::fail;

// File managers start an entry in the user's folders only once it is trusted.
void markTrusted(const QString& entry)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    // Without gio on the PATH the entry stays unmarked, and no warning is given.
    if (gio.isEmpty())
        return;
    QProcess process;
    // gio gets no input, so it cannot wait on a terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(gio, {QStringLiteral("set"), entry, QStringLiteral("metadata::trusted"), QStringLiteral("true")});
    if (!process.waitForFinished(gioLimitMs)) {
        // Waiting after the kill reaps the process before its status is read. A killed gio does
        // not exit normally, so the warning below follows.
        process.kill();
        process.waitForFinished();
    }
    // Only a warning: write still answers success.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qWarning("%s was not marked trusted: %s", qUtf8Printable(FileName::shown(entry)),
                 qUtf8Printable(QString::fromUtf8(process.readAll()).trimmed()));
}

// The name a file manager shows for the bundle: its own without ".app".
QString shownName(const QString& bundle)
{
    QString name = FileCalls::nameOf(bundle);
    // Unlike Bundle::displayName, this match is case-sensitive. "/x/Editor.app" gives
    // "/x/Editor.desktop", but "Tool.APP" keeps its suffix.
    if (name.endsWith(QLatin1String(".app")))
        name.chop(4);
    return name;
}

} // namespace

QString pathFor(const QString& bundle)
{
    return FileCalls::folderOf(bundle) + QLatin1Char('/') + shownName(bundle) + QStringLiteral(".desktop");
}

bool canName(const QString& path, QString* why)
{
    QString refusal = DesktopEntry::unwritable(path);
    // A path that does not survive the round trip through its file name bytes, or that holds
    // U+FFFD, fails as not UTF-8. This refusal replaces any refusal DesktopEntry gave.
    if (path.contains(QChar::ReplacementCharacter) || QString::fromUtf8(FileName::encode(path)) != path)
        refusal = QStringLiteral("its path is not UTF-8");
    else if (!refusal.isEmpty())
        refusal = QStringLiteral("its path holds ") + refusal;
    // why is set even on success, to "".
    if (why)
        *why = refusal;
    return refusal.isEmpty();
}

bool canHaveEntry(const QString& bundle, QString* why)
{
    const QString program = Bundle::executable(bundle);
    // A bundle without a program passes when its path can be named, although write refuses it
    // later.
    return canName(bundle, why) && (program.isEmpty() || DesktopEntry::programExec(program, why));
}

bool write(const QString& bundle, const QString& icon, QString* error)
{
    const QString entry = pathFor(bundle);
    const QString program = Bundle::executable(bundle);
    if (program.isEmpty())
        return fail(error, QStringLiteral("%1 has no program to start").arg(FileName::shown(bundle)));
    QString why;
    // why holds the reason from the first path that fails.
    if (!canName(program, &why) || !canName(icon, &why) || !canName(entry, &why))
        return fail(error, QStringLiteral("%1 can have no desktop entry: %2").arg(FileName::shown(bundle), why));
    const std::optional<QString> exec = DesktopEntry::programExec(program, &why);
    if (!exec)
        return fail(error, QStringLiteral("%1 can have no desktop entry: %2").arg(FileName::shown(bundle), why));
    // Name and Icon are escaped, while Exec comes already formed from DesktopEntry::programExec.
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nIcon=%3\n"
                                        "Terminal=false\nStartupNotify=false\n")
                             .arg(DesktopEntry::escaped(shownName(bundle)), *exec, DesktopEntry::escaped(icon));
    if (!AtomicFile::write(entry, text.toUtf8(), error))
        return false; // AtomicFile said why
    // 0755 makes the entry executable for everyone, and writable only by its owner.
    if (!FileCalls::setMode(entry, 0755))
        return fail(error, QStringLiteral("%1 could not be made executable").arg(FileName::shown(entry)));
    // Trust is asked for only after the entry is on disk with its mode.
    markTrusted(entry);
    return true;
}

} // namespace BundleEntry
