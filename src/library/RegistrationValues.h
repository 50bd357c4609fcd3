#pragma once

#include "framework/FolderItem.h"
#include "platform/PropertyList.h"

#include <QString>
#include <QVariant>

// Where each application keeps its current library, and in which form:
//   iPhoto             com.apple.iPhoto   RootDirectory          POSIX path of the folder
//   iMovie, iDVD, iWeb com.apple.iApps    iPhotoRecentDatabases  [file URL of its AlbumData.xml]
//   Aperture           com.apple.Aperture LibraryPath            POSIX path of the folder
// The main program picks the row by creator code (RegistrationTargets.h); the
// companions name it. Nothing here needs a window or the main program's state.
namespace FileCalls {
class FailureWatch;
}

namespace RegistrationValues {

enum class Target { None, IPhoto, IApps, Aperture };

QString domainOf(Target target); // "" for None
QString keyOf(Target target);    // "" for None

// iPhoto's default library, ~/Pictures/iPhoto Library, whether or not it exists.
FolderItem defaultLibrary();

// The path of f's file URL, percent-encoded, ending in "/" for a folder, with
// "&", "@", "=", "~" and ":" escaped as well.
QString percentEncodedPath(const FolderItem& f);

// The value that names f in the target's domain; the default library's value when
// f is no existing folder; "" for None.
QString registerLibraryString(const FolderItem& f, Target target);

// Whether the value can name a library in the domain, in the form the domain's
// file has (CFPreferencesMBS::formatOf): a path holding a byte that is not UTF-8
// is no text, and a domain holding it could no longer be read by its application
// (PlistVariant::isText); an XML file holds no control character but tab, line
// feed and carriage return.
bool isStorable(const QString& value, const QString& applicationID);
// What the user is told when the application cannot be given the library because
// its value is not storable in the domain's file of that form: the library's name
// when that holds the character, else its path, shown as FileName::shown shows a name.
QString notStorableMessage(const QString& application, const FolderItem& library, PropertyList::Format form);

// What the user is told when the application's domain was not written, or cannot
// be (RegistrationWrites): the library, the domain's file and the system's reason.
QString notWrittenMessage(const QString& application, const FolderItem& library, const QString& applicationID,
                          const QString& reason);
// What the user is told when the application was given the library but a file
// written beside its domain (another domain, a saved copy) was not.
QString partlyWrittenMessage(const QString& application, const FolderItem& library, const QString& file,
                             const QString& reason);

// What the user is told when the application could not be started after it was
// given the library (nil: none to name), which stays its library.
QString notStartedMessage(const QString& application, const FolderItem& library, const QString& reason);

// What the user is told when the application was quit to be given the library and
// then could not be given it (its file changed as it quit, or the disk filled): the
// failure as told, and that the application stays quit.
QString quitNotStartedMessage(const QString& application, const QString& failure);

// The reason a write failed: the system's, when one of the file calls under the
// watch failed (naming the folder that refused a new file in it), else the write's own.
QString reasonOf(const FileCalls::FailureWatch& watch, const QString& error);

// "~" for the home folder at the front of a path (only at a folder boundary),
// then "/Auto Import".
QString autoImportPath(const QString& libraryPath);

// The library a stored value names, or nil when the value is unusable: a string
// path (a leading "~" or "~/" meaning the home folder) for iPhoto and Aperture; an
// array whose first item is a file:// URL of a file in the library for the others.
FolderItem libraryOfValue(Target target, const QVariant& value);

// The library the target's application uses now, read afresh from its domain;
// nil when there is none, or for None.
FolderItem currentLibrary(Target target);

}
