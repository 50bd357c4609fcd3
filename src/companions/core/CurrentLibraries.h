#pragma once

#include <QString>

// The library iPhoto, the iApps and Aperture use now, read from and written to
// their preference domains in the main program's forms (RegistrationValues): each
// read sees the file as it is on disk, each write is on disk when it answers true.
// Paths are POSIX paths; "" is none.
namespace CurrentLibraries {

QString getCurrentiPhotoLibrary();   // RootDirectory of com.apple.iPhoto
QString getCurrentiAppsLibrary();    // the folder of item 0 of iPhotoRecentDatabases (either file URL form)
QString getCurrentApertureLibrary(); // LibraryPath of com.apple.Aperture

// What the user is told when the library cannot be made iPhoto's, asked before
// iPhoto is quit: the write is prepared whole beside com.apple.iPhoto, short of
// putting it in place, and dropped (RegistrationWrites). "" when it can be made.
QString iPhotoRefusal(const QString& libraryPath);

// False when the domain could not be written, or the library is refused (the
// domain is then left as it is); error then holds what the user is told, and the
// caller launches nothing.
bool setCurrentiPhotoLibrary(const QString& libraryPath, QString* error = nullptr);
// Takes the path of the library's AlbumData.xml.
bool setCurrentiAppsLibrary(const QString& albumDataPath, QString* error = nullptr);

} // namespace CurrentLibraries
