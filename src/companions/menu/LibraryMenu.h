#pragma once

#include "companions/core/LibraryAccess.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The library items of Shelvana Menu's status menu as a plain model, rebuilt at
// each opening from the list folder, the applications' current libraries and the
// password records. Each alias file found by walking the list folder (subfolders
// included, symbolic links to folders not followed) is one item titled with its
// path relative to the folder, in LibraryOrder; files that are no aliases are no items.
namespace LibraryMenu {

// Item tags, shared with the fixed items (FixedItems.h).
enum Tag : int { ResolvedLibrary = -1, Unresolved = -2 };

enum class Style { Menu, NotFound, DefaultLibrary }; // 14 pt menu font; italic; bold

// The small pictures after an item's title, drawn in this order.
enum class Picture { UnlockedPadlock, LockedPadlock, RegisterOnQuit, IApps, Aperture, IPhoto };

struct Item {
    QString title;
    int tag = ResolvedLibrary;
    Style style = Style::Menu;
    QList<Picture> pictures;  // the gap of four blanks comes before the first
    QString alias;            // the alias file's full path
    LibraryPassword password; // its record, read once per opening
    QString thumbnailFile;    // the picture file of its thumbnail; "" when thumbnails are off
};

struct Inputs {
    QString listFolder;
    QString defaultLibrary; // ~/Pictures/iPhoto Library
    QString resources;      // the menu bundle's Contents/Resources
    // The libraries the applications use now, "" when none; read once per opening.
    QString iPhotoLibrary, iAppsLibrary, apertureLibrary;
    QString registerOnQuitLibrary; // the resolved register-on-quit entry, or ""
    bool iPhotoRunning = false;
    bool showThumbnails = false;
    // The target of an alias file; the path itself for a file that is no alias, ""
    // when it does not resolve.
    std::function<QString(const QString&)> resolve;
    std::function<LibraryPassword(const QString&)> password; // the record of an alias file
};

// Every path under the list folder, relative to it, that the walk takes, in the
// menu's order: the items' paths and the other files' alike.
QStringList relativePaths(const QString& listFolder);

// The library items, or the one item "The Library List Is Empty" (tag Unresolved,
// style NotFound, no alias) when there are none or the folder cannot be read.
QList<Item> build(const Inputs& in);

extern const QString emptyListTitle;
extern const QString gap; // the four blanks between a title and its pictures

// An item's title: the alias file's path relative to the list folder, and whether its
// target is not found or is the default library.
QString itemTitle(const QString& relative, const QString& target, const QString& defaultLibrary);

// The title as a row shows it before its pictures: with the gap when it has any.
QString shownTitle(const Item& item);

// Whether a library path equals an application's current one. An empty path never
// matches anything: a library that is not found is no application's current one.
bool sameLibrary(const QString& a, const QString& b);

} // namespace LibraryMenu
