#pragma once

#include "formats/ResourceMap.h"
#include "framework/FileCalls.h"
#include "framework/FileStamp.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The library rows as the list folder "SVList" holds them. Each entry is an alias
// file (or a symbolic link) whose name is the entry name; a row has seven cells:
//   0 entry name, 1 the library folder's modification date or "n/a", 2 the picture
//   code, 3 the password record, 4 the locked flag, 5 the keychain account, 6 the
//   saved information-tree position ("0;0" when none).
// Sidecars ("._*") and other names beginning with "." are never entries.
namespace LibraryRows {

enum Cell { NameCell = 0, DateCell, PictureCell, PasswordCell, LockedCell, AccountCell, PositionCell };
enum BuiltInPicture { ProgramPicture = 0, EmptyFolderPicture = 1, LibraryPicture = 2, FirstThumbnail = 3 };
// The picture code of a row whose library folder was not looked at for its built-in
// picture (the rows were built while pictures were hidden): not yet known, which is
// not the "" of a row without a library. builtInPictureCode() answers it when asked.
constexpr int PictureNotLookedFor = -1;

// What the rows show besides the list folder's entries, their libraries and the
// locked flags: from the same entries, equal inputs build the same rows, which is
// what lets an activation skip its refresh. Anything further the rows come to show
// belongs here, not among the build's own options below.
// Paths are POSIX paths; "" is none.
struct Inputs {
    QString iPhotoLibrary; // the library each application uses now
    QString iAppsLibrary;
    QString apertureLibrary;   // "" also while Aperture is unknown
    QString registerOnQuitLib; // an alias file's path; "" while ResetDefault is off
    QString defaultLibrary;
    // Whether the rows show their pictures: only then is the library folder of a row
    // without a thumbnail file looked at for its built-in picture.
    bool pictures = true;

    bool operator==(const Inputs&) const = default;
};

// What a refresh needs besides the list folder: the inputs, and how this one build
// goes (which volumes it may mount, where the locked flags come from, what it selects).
struct Context : Inputs {
    bool mount = false;
    // Without keptLocks: whether iPhoto runs, which leaves the library it has open unlocked.
    bool iPhotoRunning = false;
    // With keepLocks: the locked flag of every row being replaced, by its entry name.
    // An entry takes the flag of its own name alone.
    std::optional<QHash<QString, QString>> keptLocks;
    QString selectName; // entry name of the row to select (as NameMatch finds it); "" none
};

// A row's library as a build found it, with what tells whether a build now would
// find the same.
struct FoundLibrary {
    QString path; // "" for a library that could not be found
    FileStamp stamp;
    QString link; // a link entry's own path: its way to the library may change anywhere
    // Found where its alias record says it was. One found only through its volume
    // is not: that place may hold it again at any time, which no stamp tells.
    bool atRecordedPath = true;
};

// A thumbnail file met by the refresh and the picture code it was given.
struct Thumbnail {
    int code;
    QString path;
};

// The rows of one refresh, in the order the folder lists its entries.
struct Listing {
    QList<QStringList> rows;
    int iPhotoRow = -1;
    int iAppsRow = -1;
    int apertureRow = -1;
    int registerOnQuitRow = -1;
    int selectRow = -1;
    bool defaultLibraryListed = false;
    QList<Thumbnail> thumbnails; // codes 3, 4, ... in the order met
    // The library of every row in row order, as the build found it.
    QList<FoundLibrary> libraries;
};

// The items in a list folder as one listing found them, so that a refresh lists
// its folder once.
struct FolderItems {
    QString folder;
    QList<FileCalls::Item> items; // sorted by name; none when the folder is missing or no folder
    bool isFolder = false;
};
FolderItems itemsIn(const QString& folder);

// Builds the rows. Every entry's sidecar is read once, and only again at a later
// build when it changed (by size, modification time or inode); no picture is decoded, and
// a library folder's items are counted only as far as the picture code needs.
Listing build(const FolderItems& listFolder, const Context& context);
Listing build(const QString& listFolder, const Context& context);

// The sidecars of list folders as this run read them, kept in a file for the next
// run's first build, which stats each sidecar it knows instead of reading it (see
// SidecarCache): restoreSidecars() before that build, which reads the file as far
// as the length of its list allows and logs what it does not restore; keepSidecars()
// after, which writes only when they changed, with mode 0600 whatever the file had.
void restoreSidecars(const QString& keptFile);
void keepSidecars(const QString& keptFile);

// Whether the item of that name in the folder is an entry: an alias file or a
// symbolic link, or an empty file whose sidecar cannot be read (a damaged entry).
bool isEntry(const QString& folder, const QString& name);

// Whether the folder's file of that name is an entry, or the sidecar of an entry that
// is there.
bool isEntryFile(const QString& folder, const QString& name);
// Whether the folder's file of that name, named as a companion of the entry entryName
// (or as its sidecar), belongs to another entry: it is itself an entry, or the sidecar
// of one; or, named as entryName's legacy file, it is the saved copy of the entry it
// is named after as well ("LD_Trip.plist" is the saved copy of "LD_Trip" before it is
// the legacy file of "Trip.plist"). Whatever the names, such a file is never taken,
// moved, noted, removed or written over as entryName's companion, so that no
// operation on one entry changes another.
bool belongsToAnother(const QString& folder, const QString& name, const QString& entryName);

// The number of entries in a folder; -1 when it is missing or no folder.
int entryCount(const QString& folder);
// Whether a folder holds at least one entry: -1 missing or no folder, else 0 or 1.
int hasEntries(const FolderItems& folder);

// The built-in picture code of a library folder without a thumbnail file: the
// empty-folder picture for two items or fewer (hidden ones count, sidecars do
// not), the library picture when an "Auto Import" child is there, else the
// program's picture.
int builtInPictureCode(const QString& libraryFolder);

// The companion files named after an entry.
QString thumbnailName(const QString& entryName);  // "TB_" + name + ".jpg"
QString savedPrefsName(const QString& entryName); // name + ".plist"
QString legacyName(const QString& entryName);     // "LD_" + name
// All three, in the order a delete or a rename takes them.
QStringList companionNames(const QString& entryName);
// The entry names a file could be a companion of; none for any other name.
QStringList ownerNames(const QString& fileName);

} // namespace LibraryRows
