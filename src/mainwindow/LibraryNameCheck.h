#pragma once

#include <QString>

class FolderItem;

// Whether a typed name can become the name of a library entry in the list folder.
// Names are plain text: the check never interprets them.
namespace LibraryNameCheck {

enum Verdict { Acceptable, Invalid, Taken };

// Invalid: empty, ".", "..", holding "/", NUL or a control character (a carriage
// return would split a line of "SV Prefs"), a sidecar's name ("._…"), or too long
// for the entry's companion files ("TB_" + name + ".jpg" and their sidecars) to
// have a name on disk.
// Taken: another item of the list folder has this name in any letter case. The
// entry named `oldName` itself does not count, so a change of letter case alone
// is acceptable.
Verdict check(const QString& name, const QString& oldName, const FolderItem& listFolder);

// "Invalid Library Name.", "Unique Name Required.", or "" when acceptable.
QString message(Verdict verdict);

} // namespace LibraryNameCheck
