#pragma once

#include "framework/FolderItem.h"
#include "libinfo/PlistValue.h"

#include <QString>

// The album dictionary: the root dictionary of a library's AlbumData.xml (or of any
// XML property list whose root is a dictionary), and its readers. Every reader
// takes no object as well as a dictionary and keeps no state.
//
// A damaged file never raises: the loader answers no object, and an album or value
// of the wrong kind counts as not there, so the readers give their failure values
// ("", -1, no object, "(error)" or 0).
namespace MainModule {

// The root dictionary of the file, or no object when there is no file, it cannot
// be read, or it holds no property list with a dictionary at its root. why tells a
// file that was refused before it was read (too large, holes) or could not be opened.
PlistDictionary loadAlbumDataFile(const FolderItem& file, QString* why = nullptr);

// Typed readers. stringForKey throws NilObjectException when dict is no object.
QString stringForKey(const PlistDictionary& dict, const QString& key); // "" unless a string
int intForKey(const PlistDictionary& dict, const QString& key);        // -1 unless a number
PlistArray CFArrayForKey(const PlistDictionary& dict, const QString& key);
PlistDictionary CFDictionaryForKey(const PlistDictionary& dict, const QString& key);

// Queries over the root's "List of Albums", in its order; the first album that
// matches is the one used. Names and types compare ignoring letter case.
PlistDictionary albumForAlbumID(const PlistDictionary& root, int id);
PlistDictionary albumByName(const PlistDictionary& root, const QString& name);
QString valueForAlbumKey(const PlistDictionary& root, int albumId, const QString& key);
QString valueForAlbumName(const PlistDictionary& root, const QString& albumName, const QString& key);

// The number of albums of albumType (any type when empty) whose "Parent" is
// parentId; with recurse, also those inside its subfolders (a matching folder is
// counted, not entered). Each folder is entered once, so folder chains that loop or
// repeat an id still end.
int albumTypeCountForFolder(const PlistDictionary& root, int parentId, const QString& albumType, bool recurse);

// The item named name inside a library folder, found ignoring letter case (libraries
// copied from case-insensitive disks may spell "AlbumData.xml" otherwise).
FolderItem libraryChild(const FolderItem& library, const QString& name);

} // namespace MainModule
