#pragma once

#include "framework/FileCalls.h"

#include <QString>
#include <QStringList>

// Puts the list folder in order at start-up, before the first refresh; only the
// running instance does it. In this order:
// - the unfinished work of killed writers is swept from the given folders;
// - a rename or delete recorded as under way is finished (a rename whose new names
//   are held by other items is taken back instead), for the files it noted alone; a
//   damaged record, or one naming two entries, is kept aside;
// - what an older program left of a rename cut short is joined again when the
//   match is unique: the one alias sidecar whose item is gone goes to the one empty
//   file without a sidecar, with the gone item's companions when that file has none;
// - sidecars and companions with no item of their name are kept aside.
// What it cannot do is logged and left; the start-up goes on. The list folder is the
// one listed, whose listing, begun ahead, is its first.
namespace ListRepair {
void run(const FileCalls::ListingAhead& listFolder, const QStringList& sweptFolders);
}
