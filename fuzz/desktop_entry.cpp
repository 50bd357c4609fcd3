// The Exec line a desktop entry gets for a program path: it is refused only for a
// path no line can start, with the reason, or it reads back, by the Desktop Entry
// rules and not through the code that wrote it, to the program's exact path (after
// "env" when the path holds a '%'), then the field code "%F".
#include "FuzzInput.h"
#include "formats/DesktopEntry.h"

#include <algorithm>
#include <optional>

namespace {

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

bool hasLoneSurrogate(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

// The string escapes undone: \s \n \t \r \\; a backslash before anything else, or
// at the end, is no string value.
std::optional<QString> unescape(const QString& raw)
{
    QString value;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != u'\\') {
            value += raw[i];
            continue;
        }
        if (++i == raw.size())
            return std::nullopt;
        switch (raw[i].unicode()) {
        case 's': value += u' '; break;
        case 'n': value += u'\n'; break;
        case 't': value += u'\t'; break;
        case 'r': value += u'\r'; break;
        case '\\': value += u'\\'; break;
        default: return std::nullopt;
        }
    }
    return value;
}

struct Argument {
    QString text;
    bool quoted = false;
};

// The arguments of an Exec value: separated by spaces; an argument holding a
// reserved character stands in double quotes, inside which '"', '`', '$' and '\'
// are escaped with a backslash and nothing else is.
std::optional<QList<Argument>> splitExec(const QString& value)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QList<Argument> arguments;
    for (qsizetype i = 0; i < value.size();) {
        if (value[i] == u' ') {
            ++i;
            continue;
        }
        Argument argument;
        if (value[i] == u'"') {
            argument.quoted = true;
            for (++i;; ++i) {
                if (i == value.size())
                    return std::nullopt;
                if (value[i] == u'"')
                    break;
                if (value[i] == u'\\') {
                    if (++i == value.size() || !QStringLiteral("\"`$\\").contains(value[i]))
                        return std::nullopt;
                }
                argument.text += value[i];
            }
            ++i;
            if (i < value.size() && value[i] != u' ')
                return std::nullopt;
        } else {
            for (; i < value.size() && value[i] != u' '; ++i) {
                if (reserved.contains(value[i]))
                    return std::nullopt;
                argument.text += value[i];
            }
        }
        arguments.append(argument);
    }
    return arguments;
}

// "%%" made "%" in an argument that holds no field code; nullopt for any other '%'.
std::optional<QString> withoutDoubledPercent(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && (i + 1 == text.size() || text[++i] != u'%'))
            return std::nullopt;
        out += text[i];
    }
    return out;
}

// Whether a refusal has a cause: only these paths can have no line.
bool mayBeRefused(const QString& path)
{
    const bool control = std::any_of(path.begin(), path.end(),
                                     [](QChar c) { return isControl(c) && c != u'\n' && c != u'\t' && c != u'\r'; });
    return !path.startsWith(u'/') || control || hasLoneSurrogate(path) || (path.contains(u'%') && path.contains(u'='));
}

QString pathFrom(const QByteArray& bytes)
{
    // Half the inputs are any UTF-16 at all, lone surrogates included; half are UTF-8.
    if (bytes.isEmpty() || bytes[0] % 2 == 0)
        return QString::fromUtf8(bytes.mid(1));
    return QString(reinterpret_cast<const QChar*>(bytes.constData() + 1), (bytes.size() - 1) / 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = pathFrom(fuzzBytes(data, size));
    QString why;
    const std::optional<QString> line = DesktopEntry::programExec(path, &why);
    if (!line) {
        require(!why.isEmpty() && mayBeRefused(path));
        return 0;
    }
    require(!std::any_of(line->begin(), line->end(), isControl));
    // Written to the file as UTF-8 and read back from it.
    const QString read = QString::fromUtf8(line->toUtf8());
    require(read == *line);
    const std::optional<QString> value = unescape(read);
    require(value.has_value());
    const std::optional<QList<Argument>> arguments = splitExec(*value);
    require(arguments.has_value());
    const bool throughEnv = path.contains(u'%');
    require(arguments->size() == (throughEnv ? 3 : 2));
    if (throughEnv)
        require(!arguments->first().quoted && arguments->first().text == QLatin1String("env"));
    const Argument& program = (*arguments)[throughEnv ? 1 : 0];
    require(program.quoted && withoutDoubledPercent(program.text) == path);
    // env takes an argument holding '=' for a variable, and one that starts with '-' for an option.
    if (throughEnv)
        require(!path.contains(u'=') && !path.startsWith(u'-'));
    require(!arguments->last().quoted && arguments->last().text == QLatin1String("%F"));
    return 0;
}
