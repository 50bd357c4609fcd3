// The programs on a screen of two device pixels to a pixel (QT_SCALE_FACTOR=2): the
// tray icons and the built-in pictures the windows show are drawn from pictures of
// twice the resolution, not from their plain pictures doubled.
#include "../companions/CompanionFixture.h"
#include "DoubledPixels.h"
#include "artwork/Artwork.h"
#include "companions/menu/LibraryItemsFill.h"
#include "companions/menu/MenuPictures.h"
#include "mainwindow/MetalButton.h"
#include "prefs/PrefsWindow.h"

#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Read when the application object is made, in main: the whole run is at scale 2.
const bool atScaleTwo = qputenv("QT_SCALE_FACTOR", "2");

// The drawn part of a picture: the pixels that are not clear.
QRect drawnArea(const QImage& picture)
{
    QRect area;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) > 0)
                area |= QRect(x, y, 1, 1);
    return area;
}

// A library's row in Shelvana Menu, with its thumbnail, or its two small pictures at
// the end of the row: the part of the row they are drawn in.
QPixmap menuRowPart(bool pictures)
{
    const QString resources = QStringLiteral(SHV_MENU_RESOURCES);
    LibraryMenu::Item item;
    item.title = QStringLiteral("Summer");
    item.pictures = {LibraryMenu::Picture::LockedPadlock, LibraryMenu::Picture::IPhoto};
    item.thumbnailFile = resources + QStringLiteral("/iPhoto7LibraryIcon.png");
    constexpr int rowHeight = 36, leftInset = 28, margin = 6, small = 16;
    QMenu menu;
    menu.addActions(libraryItemActions({item}, resources, rowHeight, true, &menu));
    QWidget* row = menu.findChildren<QWidget*>().value(0);
    if (!row)
        return {};
    row->resize(row->sizeHint());
    const int top = (row->height() - rowHeight) / 2;
    const QRect thumbnail(leftInset, top, rowHeight * 3 / 2, rowHeight);
    const QRect end(row->width() - 2 * margin - 2 * small, (row->height() - small) / 2, 2 * small, small);
    return row->grab(pictures ? end : thumbnail);
}

class SharpAtAnyScale : public CompanionFixture {};

} // namespace

// Shelvana's tray icon is its window icon; Shelvana Menu's, its status icon. At
// ratio 2 each gives twice the pixels of its size, drawn at that resolution; drawn
// into the tray's slot, Shelvana Menu's is as large as Shelvana's beside it.
TEST_F(SharpAtAnyScale, TrayIconsAreDrawnAtTwiceTheResolution)
{
    ASSERT_TRUE(atScaleTwo);
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    const struct {
        const char* what;
        QIcon icon;
    } icons[] = {
        {"Shelvana", QGuiApplication::windowIcon()},
        {"Shelvana Menu", MenuPictures::statusIcon(QStringLiteral(SHV_MENU_RESOURCES))},
    };
    const QSize square(16, 16);
    const QRect slot(0, 0, 22, 31); // what a tray 32 points high gives an icon
    int shelvanaWidth = 0;
    for (const auto& i : icons) {
        SCOPED_TRACE(i.what);
        const QPixmap pixmap = i.icon.pixmap(square, 2.0);
        EXPECT_EQ(pixmap.devicePixelRatio(), 2.0);
        EXPECT_EQ(pixmap.size(), square * 2);
        EXPECT_FALSE(doubledPixels(pixmap.toImage()));

        // As the tray draws it: into its slot, on a device of ratio 2.
        QImage tray(slot.size() * 2, QImage::Format_ARGB32_Premultiplied);
        tray.setDevicePixelRatio(2);
        tray.fill(Qt::transparent);
        QPainter painter(&tray);
        i.icon.paint(&painter, slot);
        painter.end();
        EXPECT_FALSE(doubledPixels(tray));
        const int width = drawnArea(tray).width();
        if (!shelvanaWidth)
            shelvanaWidth = width;
        EXPECT_GE(width, shelvanaWidth);
        EXPECT_GE(width, 2 * slot.width() * 0.9) << "the icon fills the slot";
    }
}

// The built-in pictures as the windows draw them: at ratio 2, from their twins.
TEST_F(SharpAtAnyScale, WindowsDrawTheirPicturesAtTwiceTheResolution)
{
    const struct {
        const char* what;
        std::function<QPixmap()> shot;
    } shown[] = {
        {"a button of the main window's bar",
         [] {
             MetalButton button;
             button.upPic = AddButton();
             button.MaskPic = AddButtonMask();
             button.resize(AddButton()->size());
             return button.grab();
         }},
        {"an application's icon on Preferences' iLife Apps page",
         [] {
             class PrefsWindow sheet;
             sheet.setPrefsControls(-1);
             sheet.whichPrefsRB[4]->setChecked(true);
             sheet.changeIphotoIcon = iPhotoIcon();
             sheet.changeIphotoIcon->drawIntoMask(*iPhotoIconMask());
             return sheet.iPhotoCanvas->grab();
         }},
        {"a library's thumbnail in Shelvana Menu", [] { return menuRowPart(false); }},
        {"a library's padlock and marker in Shelvana Menu", [] { return menuRowPart(true); }},
    };
    for (const auto& s : shown) {
        SCOPED_TRACE(s.what);
        const QPixmap shot = s.shot();
        EXPECT_EQ(shot.devicePixelRatio(), 2.0);
        EXPECT_FALSE(doubledPixels(shot.toImage()));
    }
}
