#pragma once

#include "framework/FileStamp.h"
#include "framework/FolderItem.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

// What the list's painting and sorting need of the library folder an entry leads to.
struct LibraryTarget {
    FolderItem folder;                 // nil when the alias cannot be resolved
    std::optional<QString> volumeName; // the volume holding the found folder, when asked for
    bool existing = false;             // the folder exists and is a folder, tested at the lookup
};

// The library folders that the entries of the list folder lead to. An alias file is
// read again only when it or its sidecar changed (a symbolic link when it points
// elsewhere); a folder found before is tested at every lookup and resolved anew when it is gone,
// and an entry that led nowhere is resolved anew each time, so a library that
// vanished or came back since the last refresh shows as it is now.
class LibraryTargets {
public:
    // The item the alias file leads to; `found` gets the stamp of the folder an alias
    // led to, taken as it was found, when the resolver took one.
    using Resolver = std::function<FolderItem(const FolderItem& aliasFile, FileStamp* found)>;
    explicit LibraryTargets(Resolver resolve);

    // Whether a lookup also names the folder's volume, which costs a look at the
    // mounted volumes the first time.
    enum class Volume { Unasked, Named };
    LibraryTarget find(const FolderItem& aliasFile, Volume volume = Volume::Unasked);

    // The main window's: entries of the list folder, resolved without mounting.
    static LibraryTargets& shared();
    // The entry named `entryName` in the list folder, looked up in shared().
    static LibraryTarget ofEntry(const QString& entryName, Volume volume = Volume::Unasked);

private:
    struct Known {
        QString stamp;
        LibraryTarget target;
    };
    Resolver m_resolve;
    QHash<QString, Known> m_known;
};
