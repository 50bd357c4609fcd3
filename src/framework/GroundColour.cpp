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

QColor GroundColour::readableOn(const QColor& colour, const QColor& ground)
{
    const QColor extreme = contrast(Qt::black, ground) >= contrast(Qt::white, ground) ? Qt::black : Qt::white;
    // Channels are whole values, as painted, so that what is measured is what is seen.
    const auto mixed = [&](double share) {
        const auto channel = [share](int from, int to) { return int(std::lround(from + share * (to - from))); };
        return QColor(channel(colour.red(), extreme.red()), channel(colour.green(), extreme.green()),
                      channel(colour.blue(), extreme.blue()));
    };
    if (contrast(colour, ground) >= readable)
        return colour;
    // The contrast grows steadily on the way to the extreme: halving the step finds the share.
    double fails = 0;
    double reads = 1;
    for (int step = 0; step < 16; ++step) {
        const double share = (reads + fails) / 2;
        (contrast(mixed(share), ground) >= readable ? reads : fails) = share;
    }
    return mixed(reads);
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
