/*
 * Checks that each width is written as a multiple of the narrowest nonzero width, with up to six
 * decimals and no trailing zeros, and that a zero width is written as a bare 0.
 */
#include "mainwindow/ColumnWidthText.h"

#include <gtest/gtest.h>

TEST(ColumnWidthText, DescribesEachShownColumnAsAPartOfTheNarrowest)
{
    const struct {
        QVector<int> widths;
        QString text;
    } cases[] = {
        {{300, 100, 0, 0}, "3*, 1*, 0, 0"},
        {{150, 100}, "1.5*, 1*"},
        {{7, 3}, "2.333333*, 1*"},
        {{1000, 10}, "100*, 1*"}, // the zeros before the point stay
        {{0, 40}, "0, 1*"},
        {{101, 100}, "1.01*, 1*"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColumnWidthText::describe(c.widths), c.text) << c.text.toStdString();
}
