#include "platform/LoginItems.h"

#include "framework/AtomicFile.h"
#include "formats/DesktopEntry.h"
#include "platform/Bundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// Reads one key of the [Desktop Entry] group, string escapes undone.
QString desktopEntryValue(const QString& path, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return DesktopEntry::value(QString::fromUtf8(file.readAll()), key);
}

bool isSwitchedOff(const QString& path)
{
    return desktopEntryValue(path, QStringLiteral("Hidden")) == QLatin1String("true")
        || desktopEntryValue(path, QStringLiteral("X-GNOME-Autostart-enabled")) == QLatin1String("false");
}

QString bundleOfEntry(const QString& path)
{
    const QStringList args = DesktopEntry::execArguments(desktopEntryValue(path, QStringLiteral("Exec")));
    if (args.isEmpty())
        return {};
    const QString bundle = Bundle::bundleOfExecutable(args.first());
    return QFileInfo(bundle).isDir() ? bundle : QString();
}

QString freeEntryName(const QString& folder, const QString& base)
{
    QString name = base + QStringLiteral(".desktop");
    for (int n = 2; QFileInfo::exists(folder + QLatin1Char('/') + name); ++n)
        name = QStringLiteral("%1-%2.desktop").arg(base).arg(n);
    return name;
}

// A file-name stem from a display name: letters, digits, "-" and "_".
QString entryStem(const QString& name)
{
    QString stem;
    for (const QChar c : name)
        stem += (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')) ? c
                                                                                          : QChar('-');
    return stem.isEmpty() ? QStringLiteral("login-item") : stem;
}

} // namespace

LoginItems::LoginItems()
{
    const QDir folder(autostartFolder());
    const QFileInfoList files =
        folder.entryInfoList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files)
        m_entries.append({file.absoluteFilePath(), bundleOfEntry(file.absoluteFilePath()),
                          !isSwitchedOff(file.absoluteFilePath())});
}

QString LoginItems::File(int index) const
{
    return index >= 0 && index < Count() && m_entries[index].enabled ? m_entries[index].bundle : QString();
}

bool LoginItems::AddFile(const QString& bundle, bool)
{
    const QString program = Bundle::executable(bundle);
    const QString folder = autostartFolder();
    if (program.isEmpty() || !QDir().mkpath(folder))
        return false;
    const QString name = Bundle::displayName(bundle);
    const QString text =
        QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n")
            .arg(DesktopEntry::escaped(name), DesktopEntry::escaped(DesktopEntry::execValue({program})));
    // A switched-off entry of this bundle is written anew, which switches it on.
    const QString cleanBundle = QDir::cleanPath(bundle);
    const auto off = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        return !e.enabled && e.bundle == cleanBundle;
    });
    const QString path = off != m_entries.end() ? off->file
                                                : folder + QLatin1Char('/') + freeEntryName(folder, entryStem(name));
    if (!AtomicFile::write(path, text.toUtf8()))
        return false;
    if (off != m_entries.end())
        off->enabled = true;
    else
        m_entries.append({path, cleanBundle});
    return true;
}

bool LoginItems::Remove(int index)
{
    if (index < 0 || index >= Count() || !QFile::remove(m_entries[index].file))
        return false;
    m_entries.removeAt(index);
    return true;
}

QString LoginItems::autostartFolder()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart");
}
