/*
 * Turns LibraryMenu items into QActions for the status menu. Each small picture is loaded from the
 * resources folder at most once per call, and thumbnails come from the FramedThumbnails cache.
 * Each action carries its item's tag as data. When the loop ends, the cache forgets any thumbnails
 * that were not asked for.
 */
#include "companions/menu/LibraryItemsFill.h"

#include "companions/menu/FramedThumbnails.h"
#include "companions/menu/LibraryItemAction.h"
#include "companions/menu/MenuPictures.h"

#include <QApplication>
#include <QMap>
#include <QMenu>

namespace {

QFont titleFont(LibraryMenu::Style style)
{
    QFont font = QApplication::font("QMenu");
    // A pixel size of 14 replaces the size the menu font had. The style then changes only the
    // family, italic or bold.
    font.setPixelSize(14);
    switch (style) {
    case LibraryMenu::Style::NotFound:
        font.setFamily(QStringLiteral("Helvetica"));
        font.setItalic(true);
        break;
    case LibraryMenu::Style::DefaultLibrary: font.setBold(true); break;
    case LibraryMenu::Style::Menu: break;
    }
    return font;
}

} // namespace

QList<QAction*> libraryItemActions(const QList<LibraryMenu::Item>& items, const QString& resources, int rowHeight,
                                   bool drawnRows, QObject* parent, FramedThumbnails* thumbnails)
{
    FramedThumbnails once;
    // Without a caller's cache, a throwaway one is used, so every thumbnail is decoded afresh and
    // freed when the call returns.
    FramedThumbnails& framed = thumbnails ? *thumbnails : once;
    QMap<LibraryMenu::Picture, QImage> pictures;
    QList<QAction*> actions;
    for (const LibraryMenu::Item& item : items) {
        QList<QImage> small;
        for (LibraryMenu::Picture picture : item.pictures) {
            // Pictures are cached per kind for this call, loaded at the application's device pixel
            // ratio.
            auto found = pictures.find(picture);
            if (found == pictures.end())
                found = pictures.insert(picture,
                                        MenuPictures::loadSharp(resources + '/' + MenuPictures::fileName(picture),
                                                                qApp->devicePixelRatio()));
            small << *found;
        }
        // An item with no thumbnail file gets a null image, which makes its row neither wider nor
        // taller.
        const QImage thumbnail = item.thumbnailFile.isEmpty()
                                   ? QImage()
                                   : framed.framed(item.thumbnailFile, rowHeight, qApp->devicePixelRatio());
        auto* action = new LibraryItemAction(item, titleFont(item.style), thumbnail, small, drawnRows, parent);
        // The tag travels as the action's data, so a triggered action still tells ResolvedLibrary
        // (-1) from Unresolved (-2).
        action->setData(item.tag);
        actions << action;
    }
    // This must come after every item has been looked up, or thumbnails still in use would be
    // dropped.
    framed.dropUnused();
    return actions;
}
