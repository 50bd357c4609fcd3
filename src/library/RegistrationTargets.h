#pragma once

#include "library/RegistrationValues.h"

// The main program's side of RegistrationValues: a creator code picks its row by
// the creator-code settings, ignoring letter case.
namespace RegistrationValues {

Target targetOf(const QString& creatorCode);
// "iPhoto", "iMovie", "iDVD", "iWeb" or "Aperture"; "" for an unknown code.
QString applicationOf(const QString& creatorCode);

// registerLibraryString and currentLibrary for the creator code's application;
// "" and nil for an unknown code.
QString registerLibraryString(const FolderItem& f, const QString& creatorCode);
FolderItem currentLibrary(const QString& creatorCode);

}
