#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <string>

// The sort key of one library row for one column. Rows compare by their keys'
// text, ignoring case; a row whose library folder could not be found sorts after
// every row whose folder was found, in either direction, by its cell's text.
struct LibrarySortKey {
    LibrarySortKey() = default;
    LibrarySortKey(bool missing, const QString& text);

    bool missing = false;
    QString text;
    // The text folded as a case-insensitive QString::compare folds it, unit by unit
    // (a low surrogate after a high one stands for their code point): made once, so
    // that each comparison only compares.
    std::u32string folded;
};

// What a key may need of the library folder a row leads to.
struct LibraryFolderFacts {
    QString name;
    QString volumeName;
    QDate modified;
};

namespace LibrarySortKeys {

// Column 0: kind 0 the entry name; 1 the folder's name; 2 volume + entry name;
// 3 volume + folder name (joined without a separator); any other kind "" for all.
// `folder` is nullopt when the row's library folder could not be found.
LibrarySortKey nameKey(int kind, const QString& entryName, const std::optional<LibraryFolderFacts>& folder);
// Column 1: kind 0 "yyyymmdd", kind 1 "mmyyyydd" of the folder's modification date;
// any other kind "" for all. `cellText` is what a missing row sorts by.
LibrarySortKey dateKey(int kind, const QString& cellText, const std::optional<LibraryFolderFacts>& folder);
// Whether a key of that column and kind needs the library folder, and its volume.
bool needsFolder(int column, int kind);
bool needsVolume(int column, int kind);

// -1, 0 or 1 for ascending order, as the list box expects; `direction` is the
// column's (-1 descending, which the list box applies by reversing the result).
int compare(const LibrarySortKey& a, const LibrarySortKey& b, int direction);

} // namespace LibrarySortKeys
