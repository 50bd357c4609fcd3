#include "framework/SheetWindow.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <gtest/gtest.h>

// A sheet for the whole program hangs from the top of the front window's content,
// centred on it, however tall the sheet, even while that window, just shown, is
// not active yet.
TEST(SheetWindow, AProgramWideSheetHangsFromTheFrontWindowsTop)
{
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"));
    window.setCentralWidget(new QWidget);
    window.setGeometry(100, 150, 600, 344);
    window.show();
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
