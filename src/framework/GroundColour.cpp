#include "framework/GroundColour.h"

#include "framework/OwnPalette.h"

#include <QApplication>
#include <QColor>
#include <QHash>
#include <QPalette>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// How many colours contrasting keeps before the kept ones are dropped.
constexpr int keptColours = 4096;

double channel(double value)
{
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour)
{
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The contrast of colour with the ground it stands out from least.
double leastContrast(const QColor& colour, const QList<QColor>& grounds)
{
    double least = 21;
    for (const QColor& ground : grounds)
        least = std::min(least, GroundColour::contrast(colour, ground));
    return least;
}

// Channels are whole values, as painted, so that what is measured is what is seen.
QColor mixed(const QColor& from, const QColor& to, double share)
{
    const auto channel = [share](int a, int b) { return int(std::lround(a + share * (b - a))); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

bool textReadsOn(const QPalette& palette, const QColor& ground)
{
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        if (GroundColour::contrast(palette.color(group, QPalette::WindowText), ground) < GroundColour::readable)
            return false;
    }
    return true;
}

// The colour contrasting gives, worked out afresh.
QColor workedOut(const QColor& colour, const QList<QColor>& grounds, double least)
{
    if (leastContrast(colour, grounds) >= least)
        return colour;
    const QColor black(Qt::black), white(Qt::white);
    const QColor end = leastContrast(black, grounds) >= leastContrast(white, grounds) ? black : white;
    const auto reaches = [&](double share) { return leastContrast(mixed(colour, end, share), grounds) >= least; };
    // Against several grounds the contrast need not grow all the way to the end: the first
    // of a few even steps that reaches it, then halving within that step finds the nearest.
    constexpr int steps = 32;
    double fails = 0;
    for (int step = 1; step <= steps; ++step) {
        double reads = double(step) / steps;
        if (!reaches(reads)) {
            fails = reads;
            continue;
        }
        for (int halving = 0; halving < 10; ++halving) {
            const double share = (reads + fails) / 2;
            (reaches(share) ? reads : fails) = share;
        }
        return mixed(colour, end, reads);
    }
    return end;
}

// How many shades are kept before the kept ones are dropped.
constexpr int keptShades = 1024;

// colour made darker (a positive factor) or lighter (a negative one), kept for a colour given in
// red, green and blue, which its 64-bit value names whole; any other is worked out at each call.
QColor shaded(const QColor& colour, int factor)
{
    const auto work = [&colour, factor] { return factor > 0 ? colour.darker(factor) : colour.lighter(-factor); };
    if (colour.spec() != QColor::Rgb)
        return work();
    static QHash<std::pair<quint64, int>, QColor> kept;
    const std::pair<quint64, int> key{colour.rgba64(), factor};
    if (const auto found = kept.constFind(key); found != kept.constEnd())
        return found.value();
    if (kept.size() >= keptShades)
        kept.clear();
    return kept.insert(key, work()).value();
}

} // namespace

QColor GroundColour::darker(const QColor& colour, int factor)
{
    return shaded(colour, factor);
}

QColor GroundColour::lighter(const QColor& colour, int factor)
{
    return shaded(colour, -factor);
}

double GroundColour::contrast(const QColor& first, const QColor& second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor GroundColour::contrasting(const QColor& colour, const QList<QColor>& grounds, double least)
{
    static QHash<QList<QRgb>, QColor> kept;
    QList<QRgb> key{QRgb(std::lround(least * 1000)), colour.rgba()};
    key.reserve(key.size() + grounds.size());
    for (const QColor& ground : grounds)
        key << ground.rgba();
    if (const auto found = kept.constFind(key); found != kept.constEnd())
        return found.value();
    if (kept.size() >= keptColours)
        kept.clear();
    return kept.insert(key, workedOut(colour, grounds, least)).value();
}

QPalette GroundColour::paletteOn(const QPalette& desktop, const QColor& ground)
{
    QPalette palette = desktop;
    if (!textReadsOn(desktop, ground)) {
        palette = QApplication::style()->standardPalette();
        // A style whose own palette is dark too: one made from the ground, black text on a light one.
        if (!textReadsOn(palette, ground))
            palette = QPalette(ground);
    }
    palette.setColor(QPalette::Window, ground);
    return palette;
}

void GroundColour::setGround(QWidget* widget, const QColor& ground)
{
    OwnPalette::set(widget, [ground](const QPalette& inherited) { return paletteOn(inherited, ground); });
}
