/*
 * Builds the plain model of the menu's library items. It walks the list folder without following
 * linked folders or entering hidden names, sorts the relative paths with LibraryOrder, and skips
 * files the resolver hands back unchanged. Each remaining file gets a title, a style, pictures for
 * its password state and the applications' current libraries, and optionally a thumbnail file. An
 * empty result becomes one placeholder item.
 */
#include "companions/menu/LibraryMenu.h"

#include "companions/menu/LibraryOrder.h"

#include "framework/FileCalls.h"
#include "framework/FileName.h"

#include <algorithm>

namespace LibraryMenu {

const QString emptyListTitle = QStringLiteral("The Library List Is Empty");
const QString gap = QStringLiteral("    ");

bool sameLibrary(const QString& a, const QString& b)
{
    // Two empty paths never match, so an unresolved item gets no current-library picture.
    return !a.isEmpty() && a == b;
}

QString itemTitle(const QString& relative, const QString& target, const QString& defaultLibrary)
{
    // The not-found check comes first, so an empty target gets "(not found)" even when
    // defaultLibrary is also empty.
    if (target.isEmpty())
        return FileName::shown(relative) + QStringLiteral(" (not found)");
    if (target == defaultLibrary)
        return FileName::shown(relative) + QStringLiteral(" (Default Library)");
    return FileName::shown(relative);
}

QString shownTitle(const Item& item)
{
    // The gap is added only when pictures follow. A plain title keeps no trailing blanks.
    return item.pictures.isEmpty() ? item.title : item.title + gap;
}

namespace {

// Every path under the folder, relative to it, named by its bytes (see FileName). The
// walk neither follows symbolic links to folders (so a link loop ends it) nor takes
// hidden files (sidecars).
void addPaths(const QString& folder, const QString& prefix, QStringList& paths)
{
    for (const QString& name : FileCalls::names(folder)) {
        // A hidden folder is neither listed nor entered.
        if (name.startsWith(u'.'))
            continue;
        paths << prefix + name;
        const QString path = folder + u'/' + name;
        // Subfolder paths carry their folder as a prefix, so "a" then "b" inside it gives "a/b".
        if (FileCalls::kindOf(path) == FileCalls::Kind::Folder)
            addPaths(path, prefix + name + u'/', paths);
    }
}

QString thumbnailFile(const Inputs& in, const QString& relative, bool locked)
{
    // A locked library shows the lock picture in place of its own thumbnail.
    if (locked)
        return in.resources + QStringLiteral("/BIgLock64x64.png");
    // The thumbnail's name mirrors the relative path, so "Trips/2008" looks for
    // "TB_Trips/2008.jpg" in the list folder. When that is not a file, the default library icon is
    // used.
    const QString own = in.listFolder + QStringLiteral("/TB_") + relative + QStringLiteral(".jpg");
    if (FileCalls::targetKindOf(own) == FileCalls::Kind::File)
        return own;
    return in.resources + QStringLiteral("/iPhoto7LibraryIcon.png");
}

Item libraryItem(const Inputs& in, const QString& relative, const QString& alias, const QString& target)
{
    Item item;
    item.title = itemTitle(relative, target, in.defaultLibrary);
    item.alias = alias;
    if (target.isEmpty()) {
        item.tag = Unresolved;
        item.style = Style::NotFound;
    } else if (target == in.defaultLibrary) {
        item.style = Style::DefaultLibrary;
    }
    item.password = in.password(alias);
    bool locked = false;
    if (item.password.isProtected()) {
        // The padlock shows unlocked only while iPhoto is running with this very library open.
        const bool openInIPhoto = in.iPhotoRunning && sameLibrary(target, in.iPhotoLibrary);
        item.pictures << (openInIPhoto ? Picture::UnlockedPadlock : Picture::LockedPadlock);
        locked = !openInIPhoto;
    }
    // The pictures are appended in the order of the Picture enum, which is their drawing order.
    if (sameLibrary(target, in.registerOnQuitLibrary))
        item.pictures << Picture::RegisterOnQuit;
    if (sameLibrary(target, in.iAppsLibrary))
        item.pictures << Picture::IApps;
    if (sameLibrary(target, in.apertureLibrary))
        item.pictures << Picture::Aperture;
    if (sameLibrary(target, in.iPhotoLibrary))
        item.pictures << Picture::IPhoto;
    if (in.showThumbnails)
        item.thumbnailFile = thumbnailFile(in, relative, locked);
    return item;
}

} // namespace

QStringList relativePaths(const QString& listFolder)
{
    QStringList paths;
    addPaths(listFolder, QString(), paths);
    // Sorting after the whole walk lets entries from subfolders interleave with top-level ones by
    // LibraryOrder.
    std::sort(paths.begin(), paths.end(), LibraryOrder::before);
    return paths;
}

QList<Item> build(const Inputs& in)
{
    QList<Item> items;
    for (const QString& relative : relativePaths(in.listFolder)) {
        const QString alias = in.listFolder + QLatin1Char('/') + relative;
        const QString target = in.resolve(alias);
        // A path that resolves to itself is no alias and is skipped. An empty target still becomes
        // an Unresolved item.
        if (target == alias)
            continue;
        items << libraryItem(in, relative, alias, target);
    }
    // The placeholder has no alias, password or thumbnail, and its Unresolved tag keeps it
    // disabled.
    if (items.isEmpty())
        items << Item{emptyListTitle, Unresolved, Style::NotFound, {}, {}, {}, {}};
    return items;
}

} // namespace LibraryMenu
