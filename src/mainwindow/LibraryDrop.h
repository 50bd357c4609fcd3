#pragma once

#include "framework/FolderItem.h"

#include <QList>
#include <QString>
#include <functional>

// Items dropped on the library list, taken in the order of the drag: a folder
// becomes a new entry, any other file the selected row's thumbnail. A missing
// item, a volume, an application (a name ending in ".app", any case) and a picture
// with no row selected to take it are refused with a beep, and the drop goes on.
namespace LibraryDrop {

struct Actions {
    std::function<void()> beep;
    std::function<void(const FolderItem& folder)> addFolder;
    std::function<void(const FolderItem& file)> setThumbnail;
    std::function<bool()> rowSelected;
    std::function<bool(const QString& name)> hasEntry; // the list folder holds an entry of that name
};

// Answers the entry to select afterwards: the name of the last dropped folder that
// the list folder holds once it has been added ("" when none).
QString take(const QList<FolderItem>& items, const Actions& actions);

} // namespace LibraryDrop
