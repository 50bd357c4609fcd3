// An overlay is seen as its picture over what lies under it, whether or not the
// desktop composes translucent windows: read from the screen as its ground where it
// does not, translucent where it does.
#include "framework/OverlayWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

TEST(OverlayWindowTest, OnTheScreenReadThePictureStandsOnWhatLiesUnderIt)
{
    const QColor ground("#3060c0");
    QWidget under;
    under.setGeometry(40, 40, 200, 200);
    QPalette palette = under.palette();
    palette.setColor(QPalette::Window, ground);
    under.setPalette(palette);
    under.setAutoFillBackground(true);
    under.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&under));

    QImage dot(64, 64, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::transparent);
    QPainter(&dot).fillRect(24, 24, 16, 16, Qt::white);

    OverlayWindow overlay(QRect(100, 100, 64, 64), OverlayWindow::Ground::ScreenRead);
    overlay.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overlay));
    overlay.draw(dot);

    const QImage shown = overlay.screen()->grabWindow(overlay.winId()).toImage();
    const qreal ratio = overlay.devicePixelRatio();
    EXPECT_EQ(shown.pixelColor(QPoint(32, 32) * ratio), QColor(Qt::white)) << "the picture";
    for (const QPoint corner : {QPoint(2, 2), QPoint(61, 2), QPoint(2, 61), QPoint(61, 61)})
        EXPECT_EQ(shown.pixelColor(corner * ratio), ground)
            << "where the picture is clear, the screen under the overlay shows, not black";
}

// Where the desktop composes, the overlay reads no screen: it asks for a channel that
// lets what lies under it show through.
TEST(OverlayWindowTest, WhereTheDesktopComposesTheOverlayIsTranslucent)
{
    const struct {
        const char* what;
        OverlayWindow::Ground ground;
        int alphaBits;
    } cases[] = {{"translucent", OverlayWindow::Ground::Translucent, 8},
                 {"the screen read", OverlayWindow::Ground::ScreenRead, -1}};
    for (const auto& c : cases) {
        const OverlayWindow overlay(QRect(100, 100, 64, 64), c.ground);
        EXPECT_EQ(overlay.requestedFormat().alphaBufferSize(), c.alphaBits) << c.what;
    }
}
