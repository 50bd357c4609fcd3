/*
 * Converts between values and desktop-entry text: it escapes strings and checks whether they can
 * be written, undoes escapes, quotes and splits Exec arguments, builds an Exec line for a program
 * path, and finds a key's value. escaped and unescaped undo each other for text that unwritable
 * accepts. execValue and execArguments pair the same way. programExec's result is already escaped,
 * so it must go through unescaped before execArguments can split it.
 */
#include "formats/DesktopEntry.h"

#include <algorithm>

namespace DesktopEntry {

namespace {

// Characters that make an argument need quotes.
const QLatin1String reservedCharacters(" \t\n\"'\\><~|&;$*?#()`");

} // namespace

QString escaped(const QString& value)
{
    QString out;
    // One character maps to one or two, so "a", LF, "b" becomes the four characters a, backslash,
    // n, b.
    for (const QChar c : value) {
        out += c == QLatin1Char('\\') ? QStringLiteral("\\\\")
             : c == QLatin1Char('\n') ? QStringLiteral("\\n")
             : c == QLatin1Char('\t') ? QStringLiteral("\\t")
             : c == QLatin1Char('\r') ? QStringLiteral("\\r")
                                      : QString(c);
    }
    return out;
}

QString unwritable(const QString& value)
{
    // An index loop, because the surrogate check looks at both neighbours.
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        const bool escapable = c == QLatin1Char('\n') || c == QLatin1Char('\t') || c == QLatin1Char('\r');
        // The first bad character is named in four upper-case hex digits, so BEL gives "U+0007"
        // and DEL gives "U+007F".
        if ((c.unicode() < 0x20 || c.unicode() == 0x7F) && !escapable)
            return QStringLiteral("the control character U+")
                 + QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
        // A high surrogate needs a low one right after it, and a low one needs a high one right
        // before it; any other character counts as paired.
        const bool paired = c.isHighSurrogate() ? i + 1 < value.size() && value[i + 1].isLowSurrogate()
                          : c.isLowSurrogate()  ? i > 0 && value[i - 1].isHighSurrogate()
                                                : true;
        if (!paired)
            return QStringLiteral("text that is not UTF-8");
    }
    return {};
}

QString unescaped(const QString& raw)
{
    QString value;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (raw[i] != QLatin1Char('\\') || i + 1 == raw.size()) {
            value += raw[i];
            continue;
        }
        const QChar next = raw[++i];
        // An unknown escape keeps only its second character, so "\\" gives one backslash and "\;"
        // gives ";".
        value += next == QLatin1Char('s') ? QChar(' ')
               : next == QLatin1Char('n') ? QChar('\n')
               : next == QLatin1Char('t') ? QChar('\t')
               : next == QLatin1Char('r') ? QChar('\r')
                                          : next;
    }
    return value;
}

QString quotedArgument(const QString& argument)
{
    QString inner;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            inner += QLatin1Char('\\');
        inner += c;
        // '%' is appended again after itself, so a"b%c becomes "a\"b%%c".
        if (c == QLatin1Char('%'))
            inner += c;
    }
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString execValue(const QStringList& arguments)
{
    QStringList quoted;
    for (const QString& argument : arguments) {
        // An empty argument is quoted so that it survives as an argument of its own.
        const bool needsQuotes = argument.isEmpty() || std::any_of(argument.cbegin(), argument.cend(), [](QChar c) {
                                     return reservedCharacters.contains(c);
                                 });
        // Unquoted arguments double '%' too, so 50% becomes 50%%.
        quoted.append(needsQuotes ? quotedArgument(argument)
                                  : QString(argument).replace(QLatin1Char('%'), QLatin1String("%%")));
    }
    return quoted.join(QLatin1Char(' '));
}

QStringList execArguments(const QString& value)
{
    QStringList args;
    QString current;
    bool inArgument = false, inQuotes = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (inQuotes) {
            // Inside quotes a backslash takes the next character literally; a trailing backslash
            // is kept.
            if (c == QLatin1Char('\\') && i + 1 < value.size())
                current += value[++i];
            else if (c == QLatin1Char('"'))
                inQuotes = false;
            else
                current += c;
        } else if (c == QLatin1Char('"')) {
            // A quote opens or continues an argument, so "" yields an empty argument and a"b c"
            // yields "ab c".
            inQuotes = inArgument = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            // A run of blanks appends nothing extra, because inArgument is false after the first.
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

std::optional<QString> programExec(const QString& program, QString* why)
{
    QString refusal = unwritable(program);
    // A later check's reason replaces unwritable's, so only one reason is reported.
    if (!program.startsWith(QLatin1Char('/')))
        refusal = QStringLiteral("%1 is not an absolute path").arg(program);
    else if (program.contains(QLatin1Char('%')) && program.contains(QLatin1Char('=')))
        refusal = QStringLiteral("%1 holds both '%' and '=', which no program line can start").arg(program);
    else if (!refusal.isEmpty())
        refusal = QStringLiteral("%1 holds %2").arg(program, refusal);
    if (!refusal.isEmpty()) {
        if (why)
            *why = refusal;
        return std::nullopt;
    }
    // With '%' in the path, /x%y becomes env "/x%%y" %F.
    const QString start = program.contains(QLatin1Char('%')) ? QStringLiteral("env ") : QString();
    return escaped(start + quotedArgument(program) + QStringLiteral(" %F"));
}

QString value(const QString& text, const QString& key)
{
    bool inGroup = false;
    // A header line switches the group, and the first matching key in "[Desktop Entry]" wins.
    for (const QStringView rawLine : QStringView(text).split(QLatin1Char('\n'))) {
        const QStringView line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The key is trimmed around '=', so "Exec = x" matches Exec and gives "x".
        if (inGroup && eq >= 0 && line.left(eq).trimmed() == key)
            return unescaped(line.mid(eq + 1).trimmed().toString());
    }
    return {};
}

} // namespace DesktopEntry
