#pragma once

#include "framework/FolderItem.h"

#include <QByteArray>
#include <QString>
#include <optional>

// "SV Prefs" as the start-up finds it. The quit writes the file anew, so one the
// program cannot take as it stands (no regular file, unreadable, too large, not
// UTF-8, more lines than it has) is first kept beside itself as
// "SV Prefs (unreadable <date time>)": a copy of a file, the thing itself moved
// when it is no file or cannot be copied. The reason goes to the warning log. A
// file that cannot be kept aside is not written over in this run, nor one the
// system had no room to read (no file descriptor or memory left): that is no
// damage of the file. A file with fewer lines is no damage: the missing lines read
// as empty.
namespace DamagedPrefs {

struct Found {
    bool exists = false;
    std::optional<QByteArray> bytes; // nullopt when nothing could be read
};

Found read(const FolderItem& file);

// Why the quit must not write the file read last; "" when it may.
QString writeRefusal();

} // namespace DamagedPrefs
