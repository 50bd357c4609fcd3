#pragma once

#include <QString>

// The texts of a library row's two lines.
namespace LibraryRowText {

// The text without a trailing ".photolibrary" (in any letter case).
QString withoutLibraryExtension(const QString& text);

// The second line of a row in path modes above 0, and whether it is dimmed.
struct PathLine {
    QString text;
    bool dimmed = false;
};
struct FolderNames {
    QString name;
    QString displayName;
    QString volumeName;
    QString posixPath;
};
// A locked row reads "(Library Locked)", a missing one "Library Not Found.";
// otherwise mode 1 the folder's name, 2 the volume's name, ": " and the folder's
// display name, 3 the folder's path, any other mode nothing.
PathLine pathLine(int pathMode, bool locked, bool existing, const FolderNames& folder);
// Whether that path mode's line names the volume.
bool showsVolume(int pathMode);

} // namespace LibraryRowText
