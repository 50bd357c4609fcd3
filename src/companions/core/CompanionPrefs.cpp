#include "companions/core/CompanionPrefs.h"

#include "framework/SpecialFolder.h"

#include <QFile>

namespace CompanionPrefs {

namespace {

// The main program writes a few kilobytes; a file far larger is no "SV Prefs".
constexpr qint64 largestPrefsFile = 1024 * 1024;

} // namespace

QString prefsFilePath()
{
    return SpecialFolder::Preferences().posixPath() + QStringLiteral("/Shelvana/SV Prefs");
}

QString readPrefsLine(int index)
{
    QFile file(prefsFilePath());
    if (index < 0 || file.size() > largestPrefsFile || !file.open(QIODevice::ReadOnly))
        return {};
    const auto text = SvPrefsLines::decodeStrict(file.read(largestPrefsFile));
    if (!text)
        return {};
    return SvPrefsLines::split(*text, SvPrefsLines::LineEnds::CarriageReturn).value(index);
}

QString readLine(SvPrefsLines::Line line)
{
    return readPrefsLine(SvPrefsLines::indexOf(line));
}

} // namespace CompanionPrefs
