#include "framework/GroundColour.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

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

QColor mixed(const QColor& from, const QColor& to, double share)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share),
                            float(from.greenF() + (to.greenF() - from.greenF()) * share),
                            float(from.blueF() + (to.blueF() - from.blueF()) * share));
}

bool textReadsOn(const QPalette& palette, const QColor& ground)
{
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        if (GroundColour::contrast(palette.color(group, QPalette::WindowText), ground) < GroundColour::readable)
            return false;
    }
    return true;
}

} // namespace

double GroundColour::contrast(const QColor& first, const QColor& second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor GroundColour::contrasting(const QColor& colour, const QList<QColor>& grounds, double least)
{
    if (leastContrast(colour, grounds) >= least)
        return colour;
    const QColor black(Qt::black), white(Qt::white);
    const QColor end = leastContrast(black, grounds) >= leastContrast(white, grounds) ? black : white;
    constexpr int steps = 32;
    for (int step = 1; step < steps; ++step) {
        const QColor candidate = mixed(colour, end, double(step) / steps);
        if (leastContrast(candidate, grounds) >= least)
            return candidate;
    }
    return end;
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
    widget->setPalette(paletteOn(widget->palette(), ground));
}
