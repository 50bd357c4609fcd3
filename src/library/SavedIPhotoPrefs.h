#pragma once

#include "framework/FolderItem.h"

#include <QString>

// The copies of iPhoto's preferences file that libraries keep in the list folder,
// one per entry, named by the entry name + ".plist". A copy names its library in
// its own RootDirectory.
//
// Copies are whole-file replacements made under the destination's lock: the old
// file stays until the new one is on disk. A source that is no property list, a
// locked destination and a destination that is an entry's alias file are refused.
// An entry of the list at a copy's name (an entry may have any name) is no copy: it
// is neither written over nor restored from, with a warning.
namespace SavedIPhotoPrefs {

// ~/Library/Preferences/com.apple.iPhoto.plist
FolderItem iPhotoPrefsFile();

// The application id that names a property-list file as a preference domain: its
// path less ".plist".
QString domainOf(const FolderItem& file);

// The copy of the entry of this name; nil for a name that cannot name a file.
FolderItem savedCopy(const FolderItem& listFolder, const QString& entryName);

// Makes the copy from iPhoto's preferences file when it is missing, or refreshes it
// when overwrite is set; then writes the library's path into its RootDirectory
// (also into a copy that was kept). Nothing happens while iPhoto has no
// preferences file, or when the library's path cannot be stored in the copy (no
// copy is made or changed for it). False, with the reason in error, when the copy
// could not be made or written.
bool save(const FolderItem& copy, const FolderItem& library, bool overwrite, QString* error = nullptr);

// Whether the copy can stand in for iPhoto's preferences file: false without a
// reason when there is no copy (none, a folder, an entry's name), and with one in
// why when it is no property list.
bool standsIn(const FolderItem& copy, QString* why = nullptr);

// Puts the copy in place of iPhoto's preferences file, by the rules of a
// registration's write (PreparedDomain): the file a link leads to is replaced, a
// locked file is not. False when there is no copy or it could not be put there;
// iPhoto's file is then as it was, and error says why a copy there was could not be
// put in place (the reason of the step that failed, as a registration's write tells it).
bool restore(const FolderItem& copy, QString* error = nullptr);

}
