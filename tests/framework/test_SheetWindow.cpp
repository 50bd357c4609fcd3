#include "framework/SheetWindow.h"

#include "framework/WindowOrder.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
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
