#pragma once

#include "companions/menu/LibraryMenu.h"

#include <QList>
#include <QString>

class FramedThumbnails;
class QAction;
class QObject;

// Makes the menu actions of the library items: each with its title in its font
// (14-point menu font; italic when not found, bold for the default library), its
// framed thumbnail of height rowHeight when it has one, and its small pictures,
// drawn in the row after the title, or with drawnRows off composed into the icon.
// Pictures are loaded once per call; thumbnails come from thumbnails when given
// (kept between calls), else are read for this call alone.
QList<QAction*> libraryItemActions(const QList<LibraryMenu::Item>& items, const QString& resources, int rowHeight,
                                   bool drawnRows, QObject* parent, FramedThumbnails* thumbnails = nullptr);
