#include "platform/BundleEntry.h"

#include "formats/DesktopEntry.h"
#include "framework/AtomicFile.h"
#include "platform/Bundle.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace BundleEntry {

namespace {

constexpr int gioLimitMs = 10'000;

bool fail(QString* error, const QString& why)
{
    qWarning("%s", qUtf8Printable(why));
    if (error)
        *error = why;
    return false;
}

// File managers start an entry in the user's folders only once it is trusted.
void markTrusted(const QString& entry)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        return;
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(gio, {QStringLiteral("set"), entry, QStringLiteral("metadata::trusted"), QStringLiteral("true")});
    if (!process.waitForFinished(gioLimitMs)) {
        process.kill();
        process.waitForFinished();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qWarning("%s was not marked trusted: %s", qUtf8Printable(entry),
                 qUtf8Printable(QString::fromUtf8(process.readAll()).trimmed()));
}

} // namespace

QString pathFor(const QString& bundle)
{
    const QFileInfo info(bundle);
    QString name = info.fileName();
    if (name.endsWith(QLatin1String(".app")))
        name.chop(4);
    return info.path() + QLatin1Char('/') + name + QStringLiteral(".desktop");
}

bool canName(const QString& path)
{
    return !path.contains(QChar::ReplacementCharacter) && QFile::decodeName(QFile::encodeName(path)) == path;
}

bool write(const QString& bundle, const QString& icon, QString* error)
{
    const QString entry = pathFor(bundle);
    const QString program = Bundle::executable(bundle);
    if (program.isEmpty())
        return fail(error, QStringLiteral("%1 has no program to start").arg(bundle));
    if (!canName(program) || !canName(icon) || !canName(entry))
        return fail(error, QStringLiteral("%1: a desktop entry cannot name a path that is not UTF-8").arg(bundle));
    const QString name = QFileInfo(entry).completeBaseName();
    // GLib looks the program up before it undoes "%%", so it rejects an entry whose
    // program path holds a '%'; such a path goes to env as its first argument.
    const QString start = program.contains(QLatin1Char('%')) ? QStringLiteral("env ") : QString();
    const QString exec = start + DesktopEntry::quotedArgument(program) + QStringLiteral(" %F");
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nIcon=%3\n"
                                        "Terminal=false\nStartupNotify=false\n")
                             .arg(DesktopEntry::escaped(name), DesktopEntry::escaped(exec), DesktopEntry::escaped(icon));
    QString why;
    if (!AtomicFile::write(entry, text.toUtf8(), &why))
        return fail(error, QStringLiteral("%1 could not be written: %2").arg(entry, why));
    if (!QFile::setPermissions(entry, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther))
        return fail(error, QStringLiteral("%1 could not be made executable").arg(entry));
    markTrusted(entry);
    return true;
}

} // namespace BundleEntry
