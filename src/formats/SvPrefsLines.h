#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The lines of "SV Prefs": UTF-8 text, one value per line, each line ended by a
// carriage return. The main program writes and reads all of them; the companions
// read a few at any time, counting from 0 where the main program counts from 1.
namespace SvPrefsLines {

constexpr int lineCount = 48;
// The main program writes a few kilobytes; a file far larger is no "SV Prefs".
constexpr qint64 largestFile = 1024 * 1024;

// The lines read outside the main program's preferences (by the companions, or to carry
// a renamed entry), numbered from 1 as the main program counts.
enum Line : int {
    IPhotoApp = 3,
    IMovieApp = 4,
    SelectedEntry = 5,
    IDVDApp = 30,
    IWebApp = 41,
    RegisterOnQuitLib = 47,
    ApertureApp = 48,
};

// The companions' number of a line.
constexpr int indexOf(Line line)
{
    return line - 1;
}

enum class LineEnds {
    CarriageReturn, // only a carriage return ends a line; a line feed stays in its line
    Any,            // a carriage return, a line feed, or both together
};

// The file's text; nullopt when the bytes are no valid UTF-8.
std::optional<QString> decodeStrict(const QByteArray& bytes);

// Every piece between line ends, in order; a text ended by a line end gives an
// empty last piece.
QStringList split(const QString& text, LineEnds ends);

} // namespace SvPrefsLines
