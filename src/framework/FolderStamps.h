#pragma once

#include "framework/FileStamp.h"

#include <QString>

// The stamps of many items of one folder, as FileStamp::of gives them: the folder is
// opened once, and each stat then looks up the item's name in it alone, where a path
// is looked up name by name from the root at every stat. An item elsewhere, or any
// item where the folder could not be opened, is stamped by its path. The folder is
// the one open when the stamps were asked for: one moved or replaced meanwhile is
// still the one read. Any thread may ask.
class FolderStamps {
public:
    explicit FolderStamps(const QString& folder);
    ~FolderStamps();
    FolderStamps(const FolderStamps&) = delete;
    FolderStamps& operator=(const FolderStamps&) = delete;

    FileStamp of(const QString& path, FileStamp::Links links = FileStamp::Links::Follow) const;

private:
    QString m_folder; // with its closing "/"
    int m_fd = -1;
};
