#pragma once

#include <QString>
#include <QStringList>

// The text rules of freedesktop.org desktop entries (".desktop" files): string
// escapes, and the quoting of the program and its arguments in "Exec".
namespace DesktopEntry {

// A value as a string: backslashes and control characters (LF, tab, CR) escaped.
QString escaped(const QString& value);
// The escapes of a string value undone.
QString unescaped(const QString& raw);

// One argument in double quotes, '"', '`', '$' and '\' escaped inside them and '%'
// doubled, so that no field code or shell word is read into it.
QString quotedArgument(const QString& argument);
// An Exec value of these arguments, each in quotes when it holds a reserved
// character ('%' is doubled in all of them). Escape it before writing.
QString execValue(const QStringList& arguments);
// The arguments of an Exec value (already unescaped), quotes and '%%' undone.
QStringList execArguments(const QString& value);

// The value of key in the "[Desktop Entry]" group of an entry's text, escapes
// undone; "" when absent.
QString value(const QString& text, const QString& key);

} // namespace DesktopEntry
