// The diagnostic window: one hidden instance, its layout, and its two buttons.
#include "core/DataDumpWindow.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {
// The text one click of PushButton2 adds: a newline, 52 hyphens, then a newline, so on an empty
// field the whole text is just this divider.
const QString divider = '\n' + QString(52, '-') + '\n';
}

TEST(DataDumpWindow, OneHiddenInstance)
{
    // DataDumpWindow() hands back the same pointer on every call, so this window and its text
    // carry over from one test to the next.
    class DataDumpWindow* window = DataDumpWindow();
    EXPECT_EQ(window, DataDumpWindow());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Data Dump");
    EXPECT_TRUE(window->EditField1->isReadOnly());
    EXPECT_EQ(window->centralWidget()->size(), QSize(762, 576));
}

TEST(DataDumpWindow, ButtonsClearAndDivide)
{
    class DataDumpWindow* window = DataDumpWindow();
    // Clearing first empties whatever earlier tests left in the shared field, so the check below
    // sees one divider alone.
    window->PushButton1->click();
    window->PushButton2->click();
    EXPECT_EQ(window->EditField1->toPlainText(), divider);

    window->EditField1->setPlainText("first\nsecond");
    window->PushButton2->click();
    window->PushButton2->click();
    // Each click appends a whole divider after what is there, trimming nothing: two clicks give
    // the text, then two dividers back to back.
    EXPECT_EQ(window->EditField1->toPlainText(), "first\nsecond" + divider + divider);

    window->PushButton1->click();
    EXPECT_TRUE(window->EditField1->toPlainText().isEmpty());
}

TEST(DataDumpWindow, DividerScrollsToTheEnd)
{
    class DataDumpWindow* window = DataDumpWindow();
    // Shown so the field has a real viewport that 200 lines overflow, which gives the scroll bar
    // the range checked below.
    window->show();
    window->EditField1->setPlainText(QString("line\n").repeated(200));
    // Starting at the top makes reaching the maximum proof that the divider click scrolled.
    window->EditField1->verticalScrollBar()->setValue(0);
    window->PushButton2->click();
    QScrollBar* bar = window->EditField1->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    window->hide();
}

TEST(DataDumpWindow, ControlsFollowTheWindowEdges)
{
    class DataDumpWindow* window = DataDumpWindow();
    window->show();
    // Grown by 100 each way from 762 by 576: the field keeps 20 px to the right (842) and 52 px
    // below (624), and the buttons keep 20 px to the bottom (656) with their size.
    window->centralWidget()->resize(862, 676);
    EXPECT_EQ(window->EditField1->geometry(), QRect(20, 14, 822, 610));
    EXPECT_EQ(window->PushButton1->geometry(), QRect(762, 636, 80, 20));
    EXPECT_EQ(window->PushButton2->geometry(), QRect(670, 636, 80, 20));
    window->hide();
}

// The white background is the window's alone; buttons and scroll bar keep their colours.
TEST(DataDumpWindow, OnlyTheBackgroundIsWhite)
{
    class DataDumpWindow* w = DataDumpWindow();
    EXPECT_EQ(w->centralWidget()->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_NE(w->PushButton1->palette().color(QPalette::Button), QColor(Qt::black));
    EXPECT_NE(w->EditField1->verticalScrollBar()->palette().color(QPalette::Button), QColor(Qt::black));
}
