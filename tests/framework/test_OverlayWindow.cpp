// An overlay is seen as its picture over what lies under it, whether or not the
// desktop composes translucent windows.
#include "framework/OverlayWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

TEST(OverlayWindowTest, ThePictureIsDrawnOverTheScreenUnderIt)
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

    OverlayWindow overlay(QRect(100, 100, 64, 64));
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
