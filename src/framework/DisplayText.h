#pragma once

#include <QString>

// Text kept with the Mac's carriage returns, with line feeds for the widgets that show it.
inline QString withLineFeeds(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
}

// Outside text for one line of a widget: control characters and the characters
// that steer the direction of text are shown as "\uXXXX" instead of acting.
inline QString withControlsEscaped(const QString& text)
{
    const auto steers = [](QChar c) {
        const ushort u = c.unicode();
        return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E)
            || (u >= 0x2066 && u <= 0x2069);
    };
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || steers(c))
            shown += QStringLiteral("\\u") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0');
        else
            shown += c;
    }
    return shown;
}
