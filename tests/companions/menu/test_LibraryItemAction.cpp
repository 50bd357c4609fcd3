// A library item of the menu: drawn as a row (thumbnail, title, pictures after the
// gap) that a click chooses, or, for trays that show only a text and one icon, a
// plain item whose icon holds the thumbnail and the pictures.
#include "companions/menu/LibraryItemAction.h"
#include "mainwindow/LibraryRowGeometry.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

QImage square(int size, QColor colour)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

LibraryMenu::Item item(const QString& title, QList<LibraryMenu::Picture> pictures)
{
    LibraryMenu::Item i;
    i.title = title;
    i.pictures = pictures;
    return i;
}

TEST(LibraryItemAction, RowChosenByAClick)
{
    QMenu menu;
    LibraryItemAction action(item("Trip & Co", {LibraryMenu::Picture::LockedPadlock}), menu.font(), square(36, Qt::red),
                             {square(16, Qt::blue)}, true, nullptr);
    int chosen = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++chosen; });
    menu.addAction(&action);
    QWidget* row = menu.findChildren<QWidget*>().value(0);
    ASSERT_TRUE(row);
    EXPECT_GE(row->sizeHint().height(), 36);
    menu.popup(QPoint(0, 0));
    const QPointF inside(row->width() / 2.0, row->height() / 2.0);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, row->mapToGlobal(inside), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(row, &release);
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(menu.isVisible()) << "a chosen row closes its menu";

    action.setEnabled(false);
    menu.popup(QPoint(0, 0));
    QApplication::sendEvent(row, &release);
    EXPECT_EQ(chosen, 1) << "a disabled row is not chosen";
}

TEST(LibraryItemAction, PlainItemCarriesTextAndOneIcon)
{
    const struct {
        const char* what;
        QImage thumbnail;
        QList<QImage> pictures;
        QSize icon; // invalid: no icon
    } cases[] = {
        {"nothing to show", {}, {}, {}},
        {"thumbnail only", square(36, Qt::red).copy(0, 0, 54, 36), {}, {54, 36}},
        {"pictures only", {}, {square(16, Qt::blue), square(16, Qt::green)}, {34, 16}},
        {"thumbnail and pictures", square(36, Qt::red).copy(0, 0, 54, 36), {square(16, Qt::blue)}, {72, 36}},
    };
    for (const auto& c : cases) {
        QMenu menu;
        LibraryItemAction action(item("Trip & Co", {}), menu.font(), c.thumbnail, c.pictures, false, nullptr);
        menu.addAction(&action);
        EXPECT_TRUE(menu.findChildren<QWidget*>().isEmpty()) << c.what << ": no row widget";
        EXPECT_EQ(action.text(), "Trip && Co") << c.what << ": no mnemonic";
        if (c.icon.isValid()) {
            ASSERT_FALSE(action.icon().isNull()) << c.what;
            EXPECT_EQ(action.icon().availableSizes().value(0), c.icon) << c.what;
        } else {
            EXPECT_TRUE(action.icon().isNull()) << c.what;
        }
    }
}

// A long title is shortened in its middle to the width the main list gives a name,
// in the row and in the plain item, and is whole in the tooltip; a short one has none.
TEST(LibraryItemAction, LongTitleShortenedInTheMiddle)
{
    const QString longTitle = QStringLiteral("Holidays ") + QString(180, u'x') + QStringLiteral(" at the end");
    ASSERT_EQ(longTitle.size(), 200);
    QMenu menu;
    QFont font = menu.font();
    font.setPixelSize(14);
    LibraryItemAction action(item(longTitle, {LibraryMenu::Picture::LockedPadlock}), font, {}, {square(16, Qt::blue)},
                             true, nullptr);
    const QString shown = action.shownTitle().trimmed();
    EXPECT_TRUE(shown.startsWith("Holidays ") && shown.endsWith(" at the end")) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << qPrintable(shown);
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(shown), LibraryRowGeometry::defaultNameWidth);
    EXPECT_EQ(action.shownTitle(), shown + LibraryMenu::gap) << "the gap before the pictures stays";
    EXPECT_EQ(action.text(), shown);
    EXPECT_EQ(action.wholeTitle(), longTitle);
    EXPECT_EQ(action.toolTip(), longTitle);
    menu.addAction(&action);
    QWidget* row = menu.findChildren<QWidget*>().value(0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->toolTip(), longTitle);
    EXPECT_LE(row->sizeHint().width(), LibraryRowGeometry::defaultNameWidth + 100) << "no wider than the list's name";

    LibraryItemAction plain(item("Trip", {}), font, {}, {}, true, nullptr);
    EXPECT_EQ(plain.shownTitle(), "Trip");
    EXPECT_TRUE(plain.wholeTitle().isEmpty());
}

} // namespace
