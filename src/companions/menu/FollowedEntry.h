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
    FollowedEntry(const QString& listFolder, const QString& aliasPath);

    const QString& notedPath() const { return m_path; }
    // The alias file's path now: the noted one while it is the same file, else the
    // path in the list folder (subfolders included) that file has now; "" when the
    // list folder holds it no more.
    QString currentPath() const;
    // A path of the list folder relative to it, as the menu titles its items.
    QString relativeName(const QString& path) const;

private:
    QString m_listFolder;
    QString m_path;
    std::optional<FileCalls::Identity> m_identity;
};
