/*
 * Reads the user's XDG autostart entries once, at construction, into a list that pairs each
 * entry's file with the bundle its Exec line names and with whether the desktop left it switched
 * on. AddFile writes a desktop entry atomically. It reuses the file of a switched-off entry for
 * the same bundle, or else picks a file name not yet taken. Remove unlinks an entry's file. Both
 * change the list only after the file call has succeeded.
 */
#include "platform/LoginItems.h"

#include "formats/DesktopEntry.h"
#include "framework/AtomicFile.h"
#include "framework/FailureLog.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/RegularFile.h"
#include "platform/Bundle.h"

#include <QDir>
#include <algorithm>

namespace {

// Far more than any desktop entry holds.
constexpr qint64 largestEntry = 1024 * 1024;

// Reads one key of the [Desktop Entry] group, string escapes undone.
QString desktopEntryValue(const QString& path, const QString& key)
{
    // Links are followed and the read is capped at largestEntry; a file that cannot be read
    // answers "" for every key.
    const std::optional<QByteArray> bytes = RegularFile::read(path, largestEntry, RegularFile::Links::Follow);
    return bytes ? DesktopEntry::value(QString::fromUtf8(*bytes), key) : QString();
}

bool isSwitchedOff(const QString& path)
{
    // Either key alone switches the entry off.
    return desktopEntryValue(path, QStringLiteral("Hidden")) == QLatin1String("true")
        || desktopEntryValue(path, QStringLiteral("X-GNOME-Autostart-enabled")) == QLatin1String("false");
}

QString bundleOfEntry(const QString& path)
{
    // The program is the first Exec argument. A bundle is kept only where it is an existing
    // folder, so an entry for a deleted application, or for a program outside any bundle, has the
    // bundle "".
    const QStringList args = DesktopEntry::execArguments(desktopEntryValue(path, QStringLiteral("Exec")));
    if (args.isEmpty())
        return {};
    const QString bundle = Bundle::bundleOfExecutable(args.first());
    return FileCalls::targetKindOf(bundle) == FileCalls::Kind::Folder ? bundle : QString();
}

QString freeEntryName(const QString& folder, const QString& base)
{
    QString name = base + QStringLiteral(".desktop");
    // For the base "Foo" this tries Foo.desktop, then Foo-2.desktop, Foo-3.desktop and so on,
    // stopping at the first name where nothing is found.
    for (int n = 2; FileCalls::targetKindOf(folder + QLatin1Char('/') + name) != FileCalls::Kind::Missing; ++n)
        name = QStringLiteral("%1-%2.desktop").arg(base).arg(n);
    return name;
}

// A file-name stem from a display name: letters, digits, "-" and "_".
QString entryStem(const QString& name)
{
    QString stem;
    // Every other character becomes "-": "My App!" gives "My-App-".
    for (const QChar c : name)
        stem += (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')) ? c : QChar('-');
    // An empty display name still gives a usable stem.
    return stem.isEmpty() ? QStringLiteral("login-item") : stem;
}

using FailureLog::fail;

} // namespace

LoginItems::LoginItems()
{
    const QString folder = autostartFolder();
    for (const QString& name : FileCalls::names(folder)) {
        const QString file = folder + QLatin1Char('/') + name;
        // Hidden files are skipped, the extension is matched in any case, and only names that lead
        // to a regular file count.
        if (!name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive)
            && FileCalls::targetKindOf(file) == FileCalls::Kind::File)
            m_entries.append({file, bundleOfEntry(file), !isSwitchedOff(file)});
    }
}

QString LoginItems::File(int index) const
{
    // A switched-off entry answers "", as an index out of range does.
    return index >= 0 && index < Count() && m_entries[index].enabled ? m_entries[index].bundle : QString();
}

bool LoginItems::AddFile(const QString& bundle, bool, QString* error)
{
    const QString program = Bundle::executable(bundle);
    const QString folder = autostartFolder();
    if (program.isEmpty())
        return fail(error, QStringLiteral("%1 has no program to start as a login item").arg(FileName::shown(bundle)));
    // Something else in the folder's place fails the write below, for the system's reason.
    const FileCalls::FailureWatch watch;
    // The folder is made only when nothing is in its place.
    if (FileCalls::targetKindOf(folder) == FileCalls::Kind::Missing && !FileCalls::makeFolders(folder))
        return fail(error,
                    QStringLiteral("could not make the folder %1: %2").arg(FileName::shown(folder), watch.reason()));
    const QString name = Bundle::displayName(bundle);
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n")
                             .arg(DesktopEntry::escaped(name),
                                  DesktopEntry::escaped(DesktopEntry::execValue({program})));
    // A switched-off entry of this bundle is written anew, which switches it on.
    const QString cleanBundle = QDir::cleanPath(bundle);
    // The match uses the cleaned bundle path, so a path with "./" or a trailing "/" still finds
    // its entry.
    const auto off = std::find_if(m_entries.begin(), m_entries.end(),
                                  [&](const Entry& e) { return !e.enabled && e.bundle == cleanBundle; });
    const QString path = off != m_entries.end() ? off->file
                                                : folder + QLatin1Char('/') + freeEntryName(folder, entryStem(name));
    // The list is left as it was when the write fails.
    if (!AtomicFile::write(path, text.toUtf8(), error))
        return false; // AtomicFile said why
    if (off != m_entries.end())
        off->enabled = true;
    else
        m_entries.append({path, cleanBundle});
    return true;
}

bool LoginItems::Remove(int index, QString* error)
{
    if (index < 0 || index >= Count())
        return fail(error, QStringLiteral("there is no login item %1").arg(index));
    const FileCalls::FailureWatch watch;
    if (!FileCalls::unlink(m_entries[index].file))
        return fail(error, QStringLiteral("could not delete the login item %1: %2")
                               .arg(FileName::shown(m_entries[index].file), watch.reason()));
    // Every later item's index moves down by one.
    m_entries.removeAt(index);
    return true;
}

QString LoginItems::autostartFolder()
{
    // An empty or relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules ask.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart");
}
