// A library item of the menu: drawn as a row (thumbnail, title, pictures after the
// gap) that a click chooses, or, for trays that show only a text and one icon, a
// plain item whose icon holds the thumbnail and the pictures.
#include "companions/menu/LibraryItemAction.h"

#include <QApplication>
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
    LibraryItemAction action(item("Trip & Co", {LibraryMenu::Picture::LockedPadlock}), menu.font(),
                             square(36, Qt::red), {square(16, Qt::blue)}, true, nullptr);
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

} // namespace
