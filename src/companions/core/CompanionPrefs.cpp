/*
 * Reads one numbered line of the preference file by reading and strictly decoding the whole file
 * on each call; a failure at any step gives an empty string.
 */
#include "companions/core/CompanionPrefs.h"

#include "framework/RegularFile.h"
#include "framework/SpecialFolder.h"

namespace CompanionPrefs {

QString prefsFilePath()
{
    return SpecialFolder::Preferences().posixPath() + QStringLiteral("/Shelvana/SV Prefs");
}

QString readPrefsLine(int index)
{
    // A negative index returns "" before the file is touched.
    if (index < 0)
        return {};
    const auto bytes = RegularFile::read(prefsFilePath(), SvPrefsLines::largestFile, RegularFile::Links::Follow);
    const auto text = bytes ? SvPrefsLines::decodeStrict(*bytes) : std::nullopt;
    if (!text)
        return {};
    // QList::value gives an empty string for an index past the last line.
    return SvPrefsLines::split(*text, SvPrefsLines::LineEnds::CarriageReturn).value(index);
}

QString readLine(SvPrefsLines::Line line)
{
    return readPrefsLine(SvPrefsLines::indexOf(line));
}

} // namespace CompanionPrefs
