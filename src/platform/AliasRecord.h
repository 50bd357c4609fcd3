#pragma once

#include "framework/FileStamp.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// What an alias file remembers of its target: a binary property list (version 1)
// with the target's path, kind, name chain, volume and file id. A path or name
// that is not text (bytes that are not UTF-8) is stored as data of its bytes;
// such a string stored as text, as older records hold it, is read as well.
struct AliasRecord {
    static constexpr int currentVersion = 1;

    QString targetPath;
    bool isFolder = false;
    QStringList names; // the target's name, then the enclosing folders outward
    QString volumeName;
    QString volumeUuid;
    QString mountPoint;
    QString relativePath; // the path below the mount point
    QString serverName;   // for a network volume
    quint64 inode = 0;

    // The record of an existing item; nullopt when there is none.
    static std::optional<AliasRecord> forTarget(const QString& path);
    QByteArray encode() const;
    // nullopt for anything that is not a record of a version this program reads.
    static std::optional<AliasRecord> decode(const QByteArray& bytes);
    // The same record as far as resolve() reads it: no names, server or inode. Bytes
    // decode() refuses are refused alike.
    static std::optional<AliasRecord> decodeTarget(const QByteArray& bytes);

    // The target's path now, or "" when it cannot be found. The stored path
    // counts when an item of the same kind is there; else the same volume (by
    // UUID, then by name) mounted elsewhere, plus the relative path. With mount
    // allowed, a volume that is not mounted is asked for by its UUID first.
    // With found: the target's stamp, from the stat that found it.
    QString resolve(bool mount, FileStamp* found = nullptr) const;
    // resolve() in its two steps: the stored path, and then the volume. The first
    // asks the file system only, and may be asked on any thread.
    QString resolveAtStoredPath(FileStamp* found = nullptr) const;
    QString resolveOnVolume(bool mount, FileStamp* found = nullptr) const;
    // -3 zone (none here), -2 server, -1 volume, 0 target, 1.. enclosing folders.
    QString info(int index) const;
};
