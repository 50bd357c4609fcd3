#pragma once

#include "formats/AppleDouble.h"
#include "framework/FileStamp.h"

#include <QString>
#include <optional>

// The AppleDouble sidecar "._<name>" that stands beside an item. A name of that
// form is always a sidecar, never an item of its own.
namespace Sidecar {
bool isSidecarName(const QString& name);
QString pathFor(const QString& itemPath);
// The sidecar as it is on disk; an empty one when there is none. nullopt, with the
// reason, when something stands there that cannot be read: no regular file (a link,
// FIFO, device or folder), or over the size any sidecar has. Such a file is reported
// to the warning log once per run. With stamp: the stamp of the file read, none when
// no regular file could be opened.
std::optional<AppleDouble> load(const QString& itemPath, QString* error = nullptr, FileStamp* stamp = nullptr);
// load() without the report to the warning log: for threads other than the main one,
// whose warnings do not reach the program's log.
std::optional<AppleDouble> loadQuietly(const QString& itemPath, QString* error = nullptr, FileStamp* stamp = nullptr);
AppleDouble read(const QString& itemPath); // empty when there is none, it cannot be read or is damaged
// Failures also go to the warning log.
bool write(const QString& itemPath, const AppleDouble& sidecar, QString* error = nullptr);
// Removes the sidecar of an item that does not exist (left behind by a program that
// deleted the item alone), so that a new item of that name starts without the old
// one's type, flags and resources. Call it before the new item is made.
void removeLeftover(const QString& itemPath);
// Moves the sidecar of an item that does not exist into another folder, under its
// own name; fails (saying why) when the item is there or the place is taken.
bool moveOrphan(const QString& itemPath, const QString& folder, QString* error = nullptr);
}
