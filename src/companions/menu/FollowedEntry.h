#pragma once

#include "framework/FileCalls.h"

#include <QString>
#include <optional>

// A library item's alias file as the menu noted it, found again when the item is
// opened. Shelvana may rename the entry meanwhile, or point it at its library's new
// place: either keeps the file itself, with its identity, under whatever name it has
// then. A deleted entry, or one moved out of the list folder, is found nowhere.
class FollowedEntry {
public:
    // What tells the alias file from a file made after it: its identity, and where the
    // file system keeps no birth time, its modification time (which a rename keeps).
    struct Note {
        FileCalls::Identity identity;
        qint64 modifiedNs = 0;
        qint64 notedNs = 0; // the clock as the stat that took the note began
    };
    static std::optional<Note> noteOf(const QString& path);
    // Whether `found` is the file `noted` was taken of. Without birth times a file
    // made after the noted one was deleted may have its device and inode: it has a
    // later modification time, unless the noted one's was within the file system's
    // time step of the note (not settled then), when the two cannot be told apart and
    // `found` counts as another.
    static bool isNotedFile(const Note& noted, const Note& found);

    FollowedEntry(const QString& listFolder, const QString& aliasPath);

    const QString& notedPath() const { return m_path; }
    // The alias file's path now: the noted one while it is the same file, else the
    // path in the list folder (subfolders included) that file has now; "" when the
    // list folder holds it no more.
    QString currentPath() const;
    // Whether another file has been put at the noted path since: an entry deleted and
    // listed again under its name is a new entry.
    bool isReplaced() const;
    // A path of the list folder relative to it, as the menu titles its items.
    QString relativeName(const QString& path) const;

private:
    bool holdsNotedFile(const QString& path) const;

    QString m_listFolder;
    QString m_path;
    std::optional<Note> m_note;
};
