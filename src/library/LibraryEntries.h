#pragma once

#include <QString>

// Removing and renaming library entries in the list folder, with their companion
// files ("LD_" + name, "TB_" + name + ".jpg", name + ".plist"). The library folder
// an entry leads to is never touched.
namespace LibraryEntries {

// Whether a typed text can name an entry: no "/", NUL or control character, not
// "." or "..", not beginning with "." (hidden names and sidecars are never
// entries), and short enough that the name of every file made for the entry
// (the longest: its thumbnail's sidecar) fits a file name.
bool isValidName(const QString& name);

// Deletes the entry, then its companions that exist, each file with its sidecar.
// Nothing is deleted unless the item is an entry of the list (damaged ones
// included); false when it was not deleted. The change is recorded first, so a
// start after a kill finishes it. What named the entry outside its files is
// emptied (see EntryTies), the register-on-quit setting too, and the keychain copy
// of its password is removed after the change, unless another entry keeps its
// password there: its removal is kept on disk before the change is recorded, so a
// kill anywhere after leaves it to the next start (see PasswordEntry).
bool remove(const QString& listFolder, const QString& name);

enum class Rename { Done, InvalidName, NameTaken, Failed, CaseKept };

// Gives the entry oldName the name newName, and its companions with it; a name that
// differs only in letter case is a rename like any other. A name taken by another
// item of the folder (in any letter case), or a companion's new name already taken,
// refuses the change. Other entries' files at the old or new companions' names are
// no companions: they keep their names. Sidecars left under the new names by items
// long gone are kept aside first. The change is recorded, then the companions and
// the entry are renamed, each with its sidecar, and what names the entry outside its
// files (see EntryTies) is carried, the register-on-quit setting too; should one step
// fail, everything goes back to its old name (Failed). Where the folder's file system
// ignores letter case, a change of case alone renames each file once; should the
// folder still list the entry by its old name then, everything goes back (CaseKept).
// A start after a kill finishes the change.
Rename rename(const QString& listFolder, const QString& oldName, const QString& newName);

} // namespace LibraryEntries
