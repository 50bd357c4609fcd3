#pragma once

#include "formats/SvPrefsLines.h"

#include <QString>

// "SV Prefs" as the companions read it: the whole file anew on every call, strict
// UTF-8, split at carriage returns only, lines counted from 0. A file that is
// missing, unreadable, larger than any the main program writes, or no valid UTF-8
// gives "" for every line, and so does an index past the last line.
namespace CompanionPrefs {

// ~/Library/Preferences/Shelvana/SV Prefs
QString prefsFilePath();

QString readPrefsLine(int index);

// A line by the main program's number for it. Its paths are POSIX paths.
QString readLine(SvPrefsLines::Line line);

} // namespace CompanionPrefs
