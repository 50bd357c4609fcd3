#pragma once

#include "framework/FolderItem.h"

#include <QList>
#include <QString>

// One row of the library list as the start-up and the quit see it.
struct LibraryRowRef {
    QString entryName;      // the alias file's name in the list folder
    QString passwordRecord; // empty: the library has no password
};

// What a registration answers, in the words the user is told.
struct RegistrationOutcome {
    bool registered = true; // the application's own domain names the library, or nothing was to be written
    QString failure;        // why not; when registered, a file written beside it that was not. "" for none
};

// Makes a library current for an application and tells which one is; the main
// window does it, tests record it.
class LibraryRegistrar {
public:
    virtual ~LibraryRegistrar() = default;
    // A nil library stands for iPhoto's default library.
    virtual RegistrationOutcome registerLibrary(const FolderItem& library, const QString& creatorCode) = 0;
    virtual FolderItem currentLibrary(const QString& creatorCode) = 0;
};

// Which library iPhoto and iMovie are left with when the program ends.
namespace QuitRegistration {

// The rows of the main window's library list.
QList<LibraryRowRef> libraryRows();

// Both answer whether every registration they made was written; when not, error
// holds the first failure, in the words the user is told.

// The quit from the menu: the default library when ResetDefault is on, and in any
// case in place of a password-protected library that is still current.
bool replaceProtectedLibraries(const QList<LibraryRowRef>& rows, const FolderItem& listFolder,
                               LibraryRegistrar& registrar, QString* error = nullptr);

// Every quit with ResetDefault on: the register-on-quit library, when it is listed,
// present and has no password.
bool registerOnQuitLibrary(const QList<LibraryRowRef>& rows, const FolderItem& listFolder, LibraryRegistrar& registrar,
                           QString* error = nullptr);

// The entry file of iPhoto's default library; the last of several matching rows
// wins, "" when none matches.
QString defaultLibraryEntry(const QList<LibraryRowRef>& rows, const FolderItem& listFolder,
                            const FolderItem& defaultLibrary);

} // namespace QuitRegistration
