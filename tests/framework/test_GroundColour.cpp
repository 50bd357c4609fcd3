// A ground colour of a window's own and the palette it is drawn with: a desktop
// palette whose text reads on the ground is kept (the window follows the desktop);
// one whose text does not is replaced by one whose text does.
#include "DarkPalette.h"
#include "framework/GroundColour.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <gtest/gtest.h>

namespace {

// Takes the style's standard palette and gives it dark blue window text in the active and inactive
// groups. The disabled group keeps its own colours.
QPalette lightWithBlueText()
{
    QPalette p = QApplication::style()->standardPalette();
    for (auto group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::WindowText, QColor(0, 0, 96));
    return p;
}

} // namespace

TEST(GroundColour, ContrastRatio)
{
    // The ratio runs from 1 for identical colours to 21 for black on white, and the order of the
    // two colours doesn't matter.
    EXPECT_DOUBLE_EQ(GroundColour::contrast(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(GroundColour::contrast(QColor(203, 203, 203), QColor(203, 203, 203)), 1.0);
    EXPECT_DOUBLE_EQ(GroundColour::contrast(Qt::white, Qt::black), GroundColour::contrast(Qt::black, Qt::white));
}

TEST(GroundColour, TextReadsOnTheGroundAndFollowsTheDesktopWhereItCan)
{
    // keepsDesktopText is true where the desktop's window text already reads on the ground.
    // Elsewhere paletteOn must swap it for readable text.
    const struct {
        const char* what;
        QPalette desktop;
        QColor ground;
        bool keepsDesktopText;
    } cases[] = {
        {"a light palette on the sheets' grey", QApplication::style()->standardPalette(), QColor(203, 203, 203), true},
        {"a light palette of the desktop's own text colour", lightWithBlueText(), QColor(203, 203, 203), true},
        {"a dark palette on the sheets' grey", darkPalette(), QColor(203, 203, 203), false},
        {"a dark palette on white", darkPalette(), Qt::white, false},
        {"a dark palette on a dark ground", darkPalette(), QColor(40, 40, 40), true},
        {"a light palette on a dark ground", QApplication::style()->standardPalette(), QColor(30, 30, 60), false},
    };
    for (const auto& c : cases) {
        const QPalette drawn = GroundColour::paletteOn(c.desktop, c.ground);
        // The ground becomes the palette's Window colour.
        EXPECT_EQ(drawn.color(QPalette::Active, QPalette::Window), c.ground) << c.what;
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            EXPECT_GE(GroundColour::contrast(drawn.color(group, QPalette::WindowText), c.ground), GroundColour::readable)
                << c.what;
            // Text on Base must also read, so a field on this ground is legible.
            EXPECT_GE(GroundColour::contrast(drawn.color(group, QPalette::Text), drawn.color(group, QPalette::Base)),
                      GroundColour::readable)
                << c.what << ": a field on the ground";
        }
        // Window text is kept exactly when it already reads, and replaced otherwise.
        EXPECT_EQ(drawn.color(QPalette::WindowText) == c.desktop.color(QPalette::WindowText), c.keepsDesktopText)
            << c.what;
        // Readable text must not erase the disabled look: disabled window text stays different
        // from active.
        EXPECT_NE(drawn.color(QPalette::Disabled, QPalette::WindowText),
                  drawn.color(QPalette::Active, QPalette::WindowText))
            << c.what << ": disabled text still looks disabled";
    }
}

// A colour that must read on a ground: kept when it does, else taken towards black on a
// light ground or white on a dark one just far enough, so that it still looks like itself.
TEST(GroundColour, ReadableColourStaysNearTheOneAskedFor)
{
    const struct {
        const char* what;
        QColor colour;
        QColor ground;
        bool kept;
    } cases[] = {
        {"black on white", Qt::black, Qt::white, true},
        {"a light grey on white", QColor(194, 194, 194), Qt::white, false},
        {"a disabled grey on a button", QColor(190, 190, 190), QColor(239, 239, 239), false},
        {"red on the window's grey", QColor(255, 0, 0), QColor(180, 180, 180), false},
        {"a dim grey on a dark ground", QColor(100, 100, 100), QColor(53, 53, 53), false},
        {"white on a dark ground", Qt::white, QColor(53, 53, 53), true},
        {"a grey on a middle grey", QColor(128, 128, 128), QColor(119, 119, 119), false},
    };
    for (const auto& c : cases) {
        // contrasting takes a list of grounds. Here each case passes only one.
        const QColor readable = GroundColour::contrasting(c.colour, {c.ground}, GroundColour::readable);
        EXPECT_GE(GroundColour::contrast(readable, c.ground), GroundColour::readable) << c.what;
        EXPECT_EQ(readable == c.colour, c.kept) << c.what;
        if (!c.kept) {
            // Steps 5% back from the result towards the colour asked for. For a component asked at
            // 0.8 and returned at 0.4, the step lands at 0.42, and that must fall below readable,
            // so the result moved no further than it had to.
            const QColor nearer = QColor::fromRgbF(readable.redF() + (readable.redF() - c.colour.redF()) * -0.05f,
                                                   readable.greenF() + (readable.greenF() - c.colour.greenF()) * -0.05f,
                                                   readable.blueF() + (readable.blueF() - c.colour.blueF()) * -0.05f);
            EXPECT_LT(GroundColour::contrast(nearer, c.ground), GroundColour::readable)
                << c.what << ": " << qPrintable(readable.name()) << " goes no further than it must";
        }
        // The hue stays fixed, so only lightness and saturation may change. Greys are achromatic,
        // and QColor gives them a hue of -1, so a grey must stay grey.
        EXPECT_EQ(readable.hue(), c.colour.hue()) << c.what << ": the hue stays";
    }
}
