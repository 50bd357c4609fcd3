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
// What a load learnt of the sidecar's file besides its bytes.
struct Found {
    FileStamp stamp; // the file read; none when no regular file could be opened
    // The system had no room to open or read it (open files, memory): that says
    // nothing of the file, which is to be read again, never taken for one that cannot be.
    bool forNow = false;
};
// The sidecar as it is on disk; an empty one when there is none. nullopt, with the
// reason, when something stands there that cannot be read: no regular file (a link,
// FIFO, device or folder), or over the size any sidecar has; or when the system had
// no room to read it now. Such a file is reported to the warning log once per run.
std::optional<AppleDouble> load(const QString& itemPath, QString* error = nullptr, Found* found = nullptr);
// load() without the report to the warning log: for threads other than the main one,
// whose warnings do not reach the program's log.
std::optional<AppleDouble> loadQuietly(const QString& itemPath, QString* error = nullptr, Found* found = nullptr);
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
