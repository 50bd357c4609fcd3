#pragma once

#include <QString>
#include <QtGlobal>

#include <algorithm>

struct stat;

// What tells one state of a file from another without reading it: its size,
// modification and change times in nanoseconds, inode, device and whether it is a
// folder, from one stat. A file written anew, replaced, renamed over, moved to
// another disk or given back an older modification time gets a different stamp.
//
// An equal stamp proves a file unchanged only when the stamp is settled: a file
// system keeps its times in steps (up to two seconds on some), and a change within
// the step of the one before can leave every field as it was. An answer kept for an
// unchanged file is therefore trusted again only when its stamp was settled at the
// time the stat that took it began.
struct FileStamp {
    // Longer than the coarsest time step of a file system that keeps a file's times.
    static constexpr qint64 settleNs = qint64(3) * 1000000000;

    qint64 size = -1; // -1: no file there
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    quint64 inode = 0;
    quint64 device = 0;
    bool isFolder = false;

    enum class Links { Follow, Own }; // a link's target's stamp, or the link's own
    // `isLink`, when given, tells whether the stamp is a symbolic link's own.
    static FileStamp of(const QString& path, Links links = Links::Follow, bool* isLink = nullptr);
    static FileStamp of(const struct stat& info);
    // The clock file systems stamp changes by, in nanoseconds (Clock::realtimeNs, which
    // tests can set): read it before the stat.
    static qint64 clockNs();

    bool exists() const { return size >= 0; }
    // Whether there is a file whose last change lies more than settleNs before `statBeganNs`.
    bool isSettled(qint64 statBeganNs) const
    {
        return exists() && std::max(modifiedNs, changedNs) < statBeganNs - settleNs;
    }
    // Whether the file was changed later than a settleNs after `statBeganNs`: by a clock
    // that ran ahead, or the clock is behind now. Such a stamp is never settled until
    // the clock has passed it.
    bool isInFuture(qint64 statBeganNs) const
    {
        return exists() && std::max(modifiedNs, changedNs) > statBeganNs + settleNs;
    }
    bool operator==(const FileStamp&) const = default;
};
