#pragma once

#include "framework/FolderItem.h"

#include <QString>
#include <optional>

// Free file names in a folder: the first of "name", "name 2", "name 3" … (each with
// the extension, when given) that no item of the folder has in any letter case.
// Sidecars ("._*") are not items: they take no name, and no item is given a name
// of their form.
namespace FreeNames {

FolderItem find(const QString& name, const FolderItem& folder, const std::optional<QString>& extension);

// While one lives, names in its folder are found against one listing of it, taken
// when the first name is looked for, plus the names given out since: for adding
// many entries at once.
// The names found are the ones a fresh listing would give, as long as the folder
// only changes through the names given out.
class Batch {
public:
    explicit Batch(const FolderItem& folder);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    bool m_owns = false; // an inner batch goes with the outer one's listing
};

} // namespace FreeNames
