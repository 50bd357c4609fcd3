#pragma once

#include <QString>

// The "Library Essentials" skeletons in the program's bundle: one folder per
// iPhoto version whose items make an empty folder a library that version opens.
namespace LibraryEssentials {

// "800" for major version 8, "812" for exactly "8.1.2", "900" for 9; "" otherwise.
QString folderFor(const QString& iPhotoVersion);

// Contents/Resources/Library Essentials of the program's own bundle.
QString location();

// Copies the skeleton's items, in their order, into the library folder; an item
// the folder has already is left as it is. Answers how many items were copied.
int seed(const QString& skeleton, const QString& library);

} // namespace LibraryEssentials
