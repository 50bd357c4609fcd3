/*
 * Turns a comma-separated column-width text into pixel widths for a given list width, and turns
 * pixel widths back into text. resolve first adds up the fixed and percentage widths, then shares
 * what remains among the starred columns in proportion to their parts. describe writes each shown
 * column as a multiple of the narrowest shown one.
 */
#include "mainwindow/ColumnWidthText.h"

#include <QStringList>
#include <algorithm>

namespace ColumnWidthText {

QVector<int> resolve(const QString& text, int columns, double available)
{
    if (columns <= 0)
        return {};
    const QStringList items = text.split(QLatin1Char(','));
    QVector<double> widths(columns, 0);
    QVector<double> stars(columns, 0);
    double fixed = 0;
    double starTotal = 0;
    for (int c = 0; c < columns; ++c) {
        QString item = c < items.size() ? items[c].trimmed() : QString();
        bool ok = false;
        if (item.isEmpty() || item == QLatin1String("*")) {
            stars[c] = 1;
        } else if (item.endsWith(QLatin1Char('*'))) {
            stars[c] = item.chopped(1).toDouble(&ok);
            if (!ok || stars[c] < 0)
                stars[c] = 1;
        } else if (item.endsWith(QLatin1Char('%'))) {
            widths[c] = std::max(0.0, item.chopped(1).toDouble(&ok) * available / 100);
        } else {
            widths[c] = std::max(0.0, item.toDouble(&ok));
            if (!ok)
                stars[c] = 1, widths[c] = 0;
        }
        fixed += widths[c];
        starTotal += stars[c];
    }
    // For "120, 25%, 3*" with 4 columns and 800 pixels: fixed is 120 + 200 = 320, and the parts 3
    // and 1 (missing) share 480, giving 120, 200, 360, 120.
    const double left = std::max(0.0, available - fixed);
    QVector<int> pixels(columns, 0);
    for (int c = 0; c < columns; ++c)
        pixels[c] = int(stars[c] > 0 ? left * stars[c] / starTotal : widths[c]);
    return pixels;
}

namespace {

// A part with six decimals at most, without the zeros that end them ("2", "1.5").
QString partText(double part)
{
    QString text = QString::number(part, 'f', 6);
    if (!text.contains(u'.'))
        return text;
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace

QString describe(const QVector<int>& widths)
{
    int narrowest = 0;
    for (int w : widths)
        if (w > 0 && (narrowest == 0 || w < narrowest))
            narrowest = w;
    QStringList items;
    for (int w : widths)
        items.append(w == 0 ? QStringLiteral("0") : partText(double(w) / narrowest) + QLatin1Char('*'));
    return items.join(QStringLiteral(", "));
}

}
