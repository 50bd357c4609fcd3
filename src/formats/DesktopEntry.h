#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The text rules of freedesktop.org desktop entries (".desktop" files): string
// escapes, and the quoting of the program and its arguments in "Exec".
namespace DesktopEntry {

// A value as a string: backslashes and control characters (LF, tab, CR) escaped.
// Check it with unwritable() first.
QString escaped(const QString& value);
// Why a value cannot stand in an entry as a string: a control character that has no
// escape (all but LF, tab and CR), or text that is not Unicode (a lone surrogate, as
// a byte that is not UTF-8 reads). "" when it can.
QString unwritable(const QString& value);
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

// The Exec value, escaped for the file, that starts the program at an absolute path
// with the files handed to the entry ("%F"), the program as one quoted argument.
// GLib looks the program up before it undoes "%%", so a path holding '%' goes to env
// as its first argument; env would take one that also holds '=' for a variable, so
// such a path is refused. nullopt, with the reason in why, when no line can start it.
std::optional<QString> programExec(const QString& program, QString* why = nullptr);

// The value of key in the "[Desktop Entry]" group of an entry's text, escapes
// undone; "" when absent.
QString value(const QString& text, const QString& key);

} // namespace DesktopEntry
