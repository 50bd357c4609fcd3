#pragma once

#include "core/QuitRegistration.h"
#include "framework/FolderItem.h"

#include <QString>
#include <QStringList>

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
    // the default library while the home folder has no "Pictures" folder; nor, with
    // a warning, when the library's value is no text (refusal), so no domain and
    // no saved copy is half changed.
    void registerLibrary(const FolderItem& library, const QString& creatorCode) override;
    // What the user is told when the library cannot be registered for the
    // application because its path cannot be written as text; "" when it can.
    static QString refusal(const FolderItem& library, const QString& creatorCode);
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

    // Makes or refreshes the saved iPhoto preferences of the item's entry.
    void saveIPhotoPrefs(const FolderItem& item, bool overwrite) const;
    void saveIPhotoPrefsForRow(int row, bool overwrite) const;

private:
    void registerForIPhoto(const FolderItem& library, const QString& creatorCode) const;
    void registerForIApps(const FolderItem& library, const QString& creatorCode) const;
    FolderItem resolvedEntry(const FolderItem& entry) const;

    FolderItem m_listFolder;
    QStringList m_entryNames;
};
