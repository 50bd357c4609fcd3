#include "platform/LoginItems.h"

#include "framework/AtomicFile.h"
#include "platform/Bundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

const QLatin1String reservedCharacters(" \t\n\"'\\><~|&;$*?#()`");

// Reads one key of the [Desktop Entry] group, string escapes undone.
QString desktopEntryValue(const QString& path, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inGroup || eq < 0 || line.left(eq).trimmed() != key)
            continue;
        const QString raw = line.mid(eq + 1).trimmed();
        QString value;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] != QLatin1Char('\\') || i + 1 == raw.size()) {
                value += raw[i];
                continue;
            }
            const QChar next = raw[++i];
            value += next == QLatin1Char('s')   ? QChar(' ')
                   : next == QLatin1Char('n') ? QChar('\n')
                   : next == QLatin1Char('t') ? QChar('\t')
                   : next == QLatin1Char('r') ? QChar('\r')
                                              : next;
        }
        return value;
    }
    return {};
}

bool isSwitchedOff(const QString& path)
{
    return desktopEntryValue(path, QStringLiteral("Hidden")) == QLatin1String("true")
        || desktopEntryValue(path, QStringLiteral("X-GNOME-Autostart-enabled")) == QLatin1String("false");
}

QString bundleOfEntry(const QString& path)
{
    const QStringList args = LoginItems::execArguments(
        desktopEntryValue(path, QStringLiteral("Exec")));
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

// A value as a Desktop Entry string: backslashes and control characters escaped.
QString escapedString(const QString& value)
{
    QString out;
    for (const QChar c : value) {
        out += c == QLatin1Char('\\') ? QStringLiteral("\\\\")
             : c == QLatin1Char('\n') ? QStringLiteral("\\n")
             : c == QLatin1Char('\t') ? QStringLiteral("\\t")
             : c == QLatin1Char('\r') ? QStringLiteral("\\r")
                                      : QString(c);
    }
    return out;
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
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n")
                             .arg(escapedString(name), escapedString(execValue({program})));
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

QString LoginItems::execValue(const QStringList& arguments)
{
    QStringList quoted;
    for (QString arg : arguments) {
        arg.replace(QLatin1Char('%'), QLatin1String("%%"));
        const bool needsQuotes = arg.isEmpty()
            || std::any_of(arg.cbegin(), arg.cend(),
                           [](QChar c) { return reservedCharacters.contains(c); });
        if (!needsQuotes) {
            quoted.append(arg);
            continue;
        }
        QString inner;
        for (const QChar c : arg) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
                || c == QLatin1Char('\\'))
                inner += QLatin1Char('\\');
            inner += c;
        }
        quoted.append(QLatin1Char('"') + inner + QLatin1Char('"'));
    }
    return quoted.join(QLatin1Char(' '));
}

QStringList LoginItems::execArguments(const QString& value)
{
    QStringList args;
    QString current;
    bool inArgument = false, inQuotes = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (inQuotes) {
            if (c == QLatin1Char('\\') && i + 1 < value.size())
                current += value[++i];
            else if (c == QLatin1Char('"'))
                inQuotes = false;
            else
                current += c;
        } else if (c == QLatin1Char('"')) {
            inQuotes = inArgument = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inArgument)
                args.append(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        args.append(current);
    for (QString& arg : args)
        arg.replace(QLatin1String("%%"), QLatin1String("%"));
    return args;
}
