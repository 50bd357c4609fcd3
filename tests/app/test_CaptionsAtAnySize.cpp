// Every window of the three programs, at the desktop's font and at 20 points, whether
// the window was made under the larger font or lived through the change: no caption is
// cut, no two lines touch, every menu title shows, a window that lived through the
// change has the fonts of one made under it and comes back to its size when the font
// does. And every menu item's key stands apart from its text at any font.
#include "CutCaptions.h"
#include "DesktopFont.h"
#include "ProgramWindows.h"
#include "WaitUntil.h"
#include "core/Menu.h"

#include <QApplication>
#include <QFontInfo>
#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr qreal largestPoints = 20;

// The points that take the desktop's font to the largest it is tried at.
qreal largerBy()
{
    return largestPoints - QApplication::font().pointSizeF();
}

// What keeps a window from being whole and usable: cut captions, lines that touch, menu
// titles hidden behind the bar's overflow button.
QStringList faults(QWidget* window, const QStringList& cutByDesign)
{
    QStringList found = cutCaptions(window, cutByDesign);
    found << touchingCaptions(window, cutByDesign);
    if (const QStringList hidden = hiddenMenuTitles(window); !hidden.isEmpty())
        found << "menu titles hidden: " + hidden.join(", ");
    return found;
}

// The fonts of the window and of the widgets in it, by class and name: each as given
// and the family it is drawn in (where a named family is missing, the one it falls back to).
using Fonts = QMap<QString, QSet<QString>>;

QString fontOf(const QWidget* widget)
{
    return widget->font().toString() + " drawn in " + QFontInfo(widget->font()).family();
}

Fonts fontsOf(const QWidget* window)
{
    Fonts fonts{{QStringLiteral("the window"), {fontOf(window)}}};
    for (const QWidget* w : window->findChildren<QWidget*>())
        fonts[QString("%1 \"%2\"").arg(w->metaObject()->className(), w->objectName())] << fontOf(w);
    return fonts;
}

// The widgets, by class and name, that both windows hold and draw in other fonts (a
// window may make some of its widgets later, a list's pop-up say).
QStringList unlike(const Fonts& lived, const Fonts& made)
{
    QStringList found;
    for (auto it = lived.cbegin(); it != lived.cend(); ++it) {
        if (made.contains(it.key()) && made.value(it.key()) != it.value())
            found << QString("%1: %2, made %3")
                         .arg(it.key(), QStringList(it.value().values()).join(" "),
                              QStringList(made.value(it.key()).values()).join(" "));
    }
    return found;
}

// The colour most of a picture is.
QRgb groundOf(const QImage& picture)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    }
    QRgb ground = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(ground))
            ground = it.key();
    }
    return ground;
}

// The blank columns between an item's text and its key in a picture of the item's row:
// the last blank run at least a space wide (the key holds no space). Only the middle of
// the row is looked at, where the text is, and the frame's lines at its ends are left out.
int gapBeforeKey(const QImage& row, int spaceWidth)
{
    const QRgb ground = groundOf(row);
    std::vector<bool> ink(size_t(row.width()), false);
    for (int x = 0; x < row.width(); ++x) {
        for (int y = row.height() / 4; y < row.height() * 3 / 4; ++y)
            ink[size_t(x)] = ink[size_t(x)] || row.pixel(x, y) != ground;
    }
    const auto firstBlank = std::find(ink.cbegin(), ink.cend(), false);
    const auto lastBlank = std::find(ink.crbegin(), ink.crend(), false).base();
    int gap = 0, run = 0;
    bool inkMet = false;
    for (auto x = firstBlank; x < lastBlank; ++x) {
        if (!*x) {
            ++run;
            continue;
        }
        if (inkMet && run >= spaceWidth)
            gap = run;
        inkMet = true;
        run = 0;
    }
    return gap;
}

class CaptionsAtAnySize : public ProgramWindows {};

} // namespace

TEST_F(CaptionsAtAnySize, NoCaptionIsCutInAnyWindow)
{
    for (const auto& c : everyWindow()) {
        SCOPED_TRACE(c.what);
        Fonts livedFonts;
        {
            const Window window = c.make();
            window->show();
            EXPECT_TRUE(waitUntil([&] { return faults(window.get(), c.cutByDesign).isEmpty(); }))
                << "at the desktop's font: " << qPrintable(faults(window.get(), c.cutByDesign).join("; "));
            const QSize designed = window->size();
            {
                const DesktopFont larger(largerBy());
                EXPECT_TRUE(waitUntil([&] { return faults(window.get(), c.cutByDesign).isEmpty(); }))
                    << "changed while the window lives: " << qPrintable(faults(window.get(), c.cutByDesign).join("; "));
                livedFonts = fontsOf(window.get());
            }
            EXPECT_TRUE(waitUntil([&] { return window->size() == designed; }))
                << "back at the desktop's font: " << window->width() << "x" << window->height() << ", made "
                << designed.width() << "x" << designed.height();
        }
        const DesktopFont larger(largerBy());
        const Window window = c.make();
        window->show();
        EXPECT_TRUE(waitUntil([&] { return faults(window.get(), c.cutByDesign).isEmpty(); }))
            << "made under the larger font: " << qPrintable(faults(window.get(), c.cutByDesign).join("; "));
        const QStringList unlikeFonts = unlike(livedFonts, fontsOf(window.get()));
        EXPECT_TRUE(unlikeFonts.isEmpty())
            << "the fonts of the window that lived through the change: " << qPrintable(unlikeFonts.join("; "));
    }
}

// A window open while the desktop's font changes its family and its size, from one font a
// desktop gives with both set to another, takes the fonts and the size of the window made
// after the change: a font in a family the system lacks falls back to the new family. A window given no size, which Qt fits to what it holds when first shown
// (a folder chooser), keeps the size it has: only that nothing in it is cut (above).
TEST_F(CaptionsAtAnySize, AWindowOpenThroughAChangeOfFamilyIsAsOneMadeAfter)
{
    const QFont before(QStringLiteral("DejaVu Sans"), 11), after(QStringLiteral("DejaVu Serif"), 13);
    for (const auto& c : everyWindow()) {
        SCOPED_TRACE(c.what);
        Fonts madeFonts;
        QSize madeSize;
        {
            const DesktopFont font(after);
            const Window made = c.make();
            made->show();
            madeFonts = fontsOf(made.get());
            madeSize = made->testAttribute(Qt::WA_Resized) ? made->size() : QSize();
        }
        const DesktopFont font(before);
        const Window lived = c.make();
        lived->show();
        const DesktopFont changed(after);
        const auto unlikeFonts = [&] { return unlike(fontsOf(lived.get()), madeFonts); };
        const auto sized = [&] { return !madeSize.isValid() || lived->size() == madeSize; };
        EXPECT_TRUE(waitUntil([&] { return unlikeFonts().isEmpty() && sized(); }))
            << qPrintable(unlikeFonts().join("; ")) << "; " << lived->width() << "x" << lived->height()
            << ", made after " << madeSize.width() << "x" << madeSize.height();
    }
}

// Every item of the main program's menus that has a key shows it an em of the menu's
// font or more apart from its text, at the desktop's font and at the largest.
TEST_F(CaptionsAtAnySize, EveryMenuKeyStandsApartFromItsItem)
{
    for (const qreal points : {qreal(0), largerBy()}) {
        const DesktopFont font(points);
        QMainWindow window;
        window.setMenuBar(Menu()->createMenuBar(&window));
        for (QMenu* menu : window.menuBar()->findChildren<QMenu*>()) {
            menu->popup(QPoint(0, 0));
            ASSERT_TRUE(waitUntil([menu] { return menu->isVisible(); }));
            const QImage picture = menu->grab().toImage();
            const QFontMetrics metrics(menu->font());
            for (QAction* item : menu->actions()) {
                if (!item->isVisible() || item->shortcut().isEmpty())
                    continue;
                const int gap = gapBeforeKey(picture.copy(menu->actionGeometry(item)), metrics.horizontalAdvance(' '));
                EXPECT_GE(gap, metrics.horizontalAdvance('M'))
                    << qPrintable(item->text()) << " " << qPrintable(item->shortcut().toString()) << " at "
                    << menu->font().pointSizeF() << " points";
            }
            menu->hide();
        }
    }
}
