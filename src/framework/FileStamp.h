#pragma once

#include <QString>
#include <QtGlobal>

struct stat;

// What tells one state of a file from another without reading it: its size,
// modification time in nanoseconds, inode and whether it is a folder, from one stat.
// A file written anew, replaced or renamed over gets a different stamp.
struct FileStamp {
    qint64 size = -1;          // -1: no file there
    qint64 modifiedNs = 0;
    quint64 inode = 0;
    bool isFolder = false;

    enum class Links { Follow, Own };   // a link's target's stamp, or the link's own
    static FileStamp of(const QString& path, Links links = Links::Follow);
    static FileStamp of(const struct stat& info);
    bool exists() const { return size >= 0; }
    bool operator==(const FileStamp&) const = default;
};
