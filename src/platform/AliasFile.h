#pragma once

#include "framework/FolderItem.h"
#include "platform/AliasRecord.h"

#include <QString>
#include <optional>

// Alias files: an empty file flagged as alias in its Finder info, whose resource
// fork holds the alias record "alis" 0, or a symbolic link (resolved to its target).
namespace AliasFile {

// The record an alias file holds: its own stored record, or for a symbolic link
// the record of what the link points at. nullopt when there is none.
std::optional<AliasRecord> storedRecord(const FolderItem& file);

// The item an alias file points at; the item itself when it is no alias; nil for
// nil, and for an alias that does not resolve. `found`, when given, gets the stamp
// of the item an alias led to, taken as it was found.
FolderItem resolve(const FolderItem& file, bool mount, FileStamp* found = nullptr);

// A part of the alias's record (AliasRecord::info); "" for no alias.
QString info(const FolderItem& file, int index);

} // namespace AliasFile
