#include "framework/Fonts.h"

#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

// A widget given a font of the program's own size keeps that size and takes the family
// of the desktop's font, also when the desktop's font changes while the widget lives.
TEST(Fonts, AFontOfTheProgramsSizeFollowsTheDesktopsFamily)
{
    const QFont kept = QApplication::font();
    QLabel label(QStringLiteral("Library"));
    label.setFont(systemFont(12));
    for (const QString& family : {QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans Mono")}) {
        QFont desktop = kept;
        desktop.setFamily(family);
        QApplication::setFont(desktop);
        EXPECT_EQ(label.font().family(), family);
        EXPECT_EQ(label.font().pixelSize(), 12);
    }
    QApplication::setFont(kept);
}
