#include "framework/SheetWindow.h"

#include "DesktopFont.h"
#include "WaitUntil.h"
#include "framework/WindowOrder.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

// A sheet for the whole program hangs from the top of the front window's content,
// centred on it, however tall the sheet, even while that window, just shown, is
// not active yet, and whatever windows the window manager does not place (a tray
// icon's, at the corner of its tray) are shown besides.
TEST(SheetWindow, AProgramWideSheetHangsFromTheFrontWindowsTop)
{
    std::vector<std::unique_ptr<QWidget>> trayIcons;
    for (int i = 0; i < 8; ++i) {
        trayIcons.push_back(
            std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint));
        trayIcons.back()->setGeometry(0, 0, 22, 22);
        trayIcons.back()->show();
    }
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"));
    window.setCentralWidget(new QWidget);
    window.setGeometry(100, 150, 600, 344);
    window.show();
    for (const auto& icon : trayIcons)
        EXPECT_FALSE(WindowOrder::frontToBack().contains(icon.get())) << "a tray icon's window stands in no order";
    for (const int height : {120, 440}) {
        QApplication::setActiveWindow(nullptr);
        SheetWindow sheet;
        sheet.resize(420, height);
        QRect shown;
        QTimer::singleShot(0, &sheet, [&] {
            shown = sheet.geometry();
            sheet.hide();
        });
        sheet.ShowModal();
        EXPECT_EQ(shown.top(), window.geometry().top() + window.menuBar()->height()) << height;
        EXPECT_EQ(shown.center().x(), window.geometry().center().x()) << height;
    }
}

// A sheet keeps its place over its window, centred just below the window's menu bar,
// through whatever changes its size or the window's: the desktop's font made larger
// (the bar taller, the sheet wider) and back, the window resized and moved.
TEST(SheetWindow, ASheetKeepsItsPlaceThroughAChangeOfFontOrSize)
{
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"));
    window.setCentralWidget(new QWidget);
    window.setGeometry(100, 150, 600, 344);
    window.show();
    SheetWindow sheet;
    auto* column = new QVBoxLayout(&sheet);
    column->addWidget(new QLabel(QStringLiteral("A caption as wide as the font makes it")));
    column->setSizeConstraint(QLayout::SetFixedSize); // the sheet is as large as its text
    sheet.ShowWithin(&window);
    const auto placed = [&] {
        const QRect area = window.geometry();
        const QRect at = sheet.geometry();
        return at.top() == area.top() + window.menuBar()->height()
            && std::abs(at.center().x() - area.center().x()) <= 1;
    };
    const auto where = [&] {
        return QStringLiteral("sheet %1,%2 %3x%4 over %5,%6 %7x%8 below a bar %9 high")
            .arg(sheet.x())
            .arg(sheet.y())
            .arg(sheet.width())
            .arg(sheet.height())
            .arg(window.x())
            .arg(window.y())
            .arg(window.width())
            .arg(window.height())
            .arg(window.menuBar()->height());
    };
    ASSERT_TRUE(waitUntil(placed)) << qPrintable(where());
    std::optional<DesktopFont> larger;
    const struct {
        const char* what;
        std::function<void()> change;
        bool resizesSheet;
    } changes[] = {
        {"the desktop's font larger", [&] { larger.emplace(11); }, true},
        {"the window resized", [&] { window.resize(760, 420); }, false},
        {"the window moved", [&] { window.move(40, 60); }, false},
        {"the desktop's font back", [&] { larger.reset(); }, true},
    };
    for (const auto& c : changes) {
        const QSize before = sheet.size();
        c.change();
        EXPECT_TRUE(waitUntil([&] { return placed() && (sheet.size() != before) == c.resizesSheet; }))
            << c.what << ": " << qPrintable(where());
    }
    sheet.hide();
}
