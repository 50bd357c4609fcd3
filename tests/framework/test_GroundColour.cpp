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
    EXPECT_DOUBLE_EQ(GroundColour::contrast(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(GroundColour::contrast(QColor(203, 203, 203), QColor(203, 203, 203)), 1.0);
    EXPECT_DOUBLE_EQ(GroundColour::contrast(Qt::white, Qt::black), GroundColour::contrast(Qt::black, Qt::white));
}

TEST(GroundColour, TextReadsOnTheGroundAndFollowsTheDesktopWhereItCan)
{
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
        EXPECT_EQ(drawn.color(QPalette::Active, QPalette::Window), c.ground) << c.what;
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            EXPECT_GE(GroundColour::contrast(drawn.color(group, QPalette::WindowText), c.ground), GroundColour::readable)
                << c.what;
            EXPECT_GE(GroundColour::contrast(drawn.color(group, QPalette::Text), drawn.color(group, QPalette::Base)),
                      GroundColour::readable)
                << c.what << ": a field on the ground";
        }
        EXPECT_EQ(drawn.color(QPalette::WindowText) == c.desktop.color(QPalette::WindowText), c.keepsDesktopText)
            << c.what;
        EXPECT_NE(drawn.color(QPalette::Disabled, QPalette::WindowText),
                  drawn.color(QPalette::Active, QPalette::WindowText))
            << c.what << ": disabled text still looks disabled";
    }
}
