#pragma once

#include <QString>

// What names a library entry outside its own files: the lines of "SV Prefs", beside
// the list folder, that hold its name (the entry selected at the last quit, line 5)
// or its entry file's path (the library registered at quit, line 47, which Shelvana
// Menu reads at any time). A rename or delete of the entry carries them in the same
// recorded change as its files (see EntryChange), so that no line goes on naming an
// entry that is gone, and none comes to name another entry given that name later.
namespace EntryTies {

// The entry file's path as line 47 and the register-on-quit setting hold it.
QString entryPath(const QString& listFolder, const QString& name);

// Every line of "SV Prefs" that names the entry `from` names the entry `to` instead;
// an empty `to` empties it. The file is replaced whole, and only when a line changes;
// without a file, or with one the program could not read, there is nothing to carry.
bool carry(const QString& listFolder, const QString& from, const QString& to, QString* error);

// A register-on-quit setting, carried as carry() carries line 47.
QString carried(const QString& registerOnQuitLib, const QString& listFolder, const QString& from, const QString& to);

// The entry of the list folder a register-on-quit setting names: the entry of its
// name. A setting written before the home folder was moved or renamed names the old
// list folder, and still names the entry that came along; "" when no entry of the
// list has its name (one left by a rename or delete of an older program: an entry
// given that name later must not become the one registered).
QString listedEntry(const QString& registerOnQuitLib, const QString& listFolder);

} // namespace EntryTies
