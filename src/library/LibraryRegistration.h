#pragma once

#include "core/QuitRegistration.h"
#include "framework/FolderItem.h"

#include <QString>
#include <QStringList>
#include <optional>

class ListBox3;

// Makes a library the current one of an application by rewriting the
// application's preference domain (see RegistrationValues), and tells which
// listed library an application uses now. It works on the library list as rows
// of entry names, each the name of an alias file in the list folder.
//
// With saveIPhotoPrefs on, each entry keeps its own copy of iPhoto's preferences
// (SavedIPhotoPrefs): registering for iPhoto saves the copy of the library being
// left and puts the new library's copy in place before RootDirectory is written.
class LibraryRegistration : public LibraryRegistrar {
public:
    LibraryRegistration(const FolderItem& listFolder, const QStringList& entryNames);
    // The application's list folder and the rows of this list.
    static LibraryRegistration ofLibraryList(const ListBox3& list);

    // A nil library stands for iPhoto's default library, and so does an item that
    // is no existing folder. Nothing is done for an unknown creator code, or for
    // the default library while the home folder has no "Pictures" folder.
    //
    // Every domain the registration writes is prepared first (RegistrationWrites):
    // when one cannot be, nothing is written, with a warning, and the answer is not
    // registered. Then, in a fixed order: the saved copy of the library being left
    // is refreshed, iPhoto's domain is replaced (by the library's saved copy with
    // the value in it, when there is one), and the domains beside it are written.
    // Not registered: the application's own domain could not be put in place. A
    // side write that fails (the auto-import path, a saved copy of iPhoto's
    // preferences) leaves the library registered, and the answer names it.
    RegistrationOutcome registerLibrary(const FolderItem& library, const QString& creatorCode) override;
    // What the user is told when the library cannot be registered for the
    // application, asked before anything is written or quit: the registration's
    // writes are prepared, short of putting them in place, and dropped. "" when
    // every one could be made.
    QString refusal(const FolderItem& library, const QString& creatorCode) const;
    FolderItem currentLibrary(const QString& creatorCode) override;
    // The first row whose entry resolves to the application's current library, or -1.
    int currentLibraryIndex(const QString& creatorCode) const;

    // The library of a row (its entry's alias resolved, never mounting); nil for a
    // row outside the list or an entry that does not resolve.
    FolderItem libraryOfRow(int row) const;
    // The entry that names an item: an alias file in the list folder names itself;
    // a library is named by the first row that resolves to it, else by the first
    // alias file in the list folder that does. "" when none does.
    QString entryOf(const FolderItem& item) const;

    // Makes or refreshes the saved iPhoto preferences of the item's entry; false,
    // with the reason in error, when it could not be written.
    bool saveIPhotoPrefs(const FolderItem& item, bool overwrite, QString* error = nullptr) const;
    bool saveIPhotoPrefsForRow(int row, bool overwrite, QString* error = nullptr) const;

private:
    struct Plan;
    // The writes of a registration; nothing when there is nothing to write.
    std::optional<Plan> planFor(const FolderItem& library, const QString& creatorCode) const;
    FolderItem incomingCopy(const FolderItem& folder) const;
    QString saveLeavingCopy(int leaving) const;
    FolderItem resolvedEntry(const FolderItem& entry) const;

    FolderItem m_listFolder;
    QStringList m_entryNames;
};
