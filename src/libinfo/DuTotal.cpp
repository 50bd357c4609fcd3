/*
 * Turns the output of a finished du run into its total size text, or "(Error)" on failure.
 */
#include "libinfo/DuTotal.h"

#include <QRegularExpression>
#include <QStringList>

QString duTotal(int exitCode, const QByteArray& output)
{
    const QString error = QStringLiteral("(Error)");
    if (exitCode != 0)
        return error;
    // Lines may end in carriage returns or line feeds; the total is the last line.
    const QStringList lines = QString::fromUtf8(output).split(QRegularExpression(QStringLiteral("[\r\n]")),
                                                              Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return error;
    // Only the field before the first tab of the last line counts.
    QString total = lines.last().section(QLatin1Char('\t'), 0, 0);
    if (total.trimmed().isEmpty())
        return error;
    // A space goes before the first occurrence of each unit letter found: "345K" becomes "345 K",
    // then "345 KB".
    for (const char* unit : {"K", "M", "G", "T", "P"}) {
        const qsizetype at = total.indexOf(QLatin1String(unit));
        if (at >= 0)
            total.insert(at, QLatin1Char(' '));
    }
    return total + QLatin1Char('B');
}
