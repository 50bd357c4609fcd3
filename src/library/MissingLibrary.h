#pragma once

#include "framework/FolderItem.h"

#include <QString>

// A library entry whose library cannot be found: the explanation the user is
// shown, and pointing the entry at the library's new place.
namespace MissingLibrary {

struct Message {
    QString text;
    QString headline; // shown in bold
    // Which case-blind match of "accidentally" and of "are" in the text is the one
    // of the advice (earlier matches may sit in a name, path or server line).
    int accidentallyOccurrence = 0;
    int areOccurrence = 0;
};

// The headline for the entry's display name, the last known location (lines as
// lastKnownLocation gives them) and the three paragraphs of advice.
Message build(const QString& displayName, const QString& location);

// Where the entry's library was last known: its path when the alias still
// resolves, else the server, volume and name lines of the alias record; "" when
// the entry has no resource fork to read.
QString lastKnownLocation(const FolderItem& aliasFile);

// Writes a new alias record of folder into the entry as its "alis" 0; the
// entry's other resources and its name stay. False when nothing was written.
bool relink(const FolderItem& aliasFile, const FolderItem& folder);

}
