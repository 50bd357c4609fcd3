#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class AppleDouble;
class ResourceFork;
class TextInputStream;
class TextOutputStream;
class BinaryStream;

// A file object: a handle on a path that may or may not exist. A default-made
// FolderItem is nil; every member except isNil() throws NilObjectException on it.
//
// The Mac metadata of an item (type, creator, Finder flags, resource fork) lives in
// the AppleDouble sidecar "._<name>" beside it. Listings hide sidecars, and copy,
// move, rename and delete carry them along with their item. A new item (made,
// copied, moved or renamed into place) never inherits a sidecar left behind by an
// earlier item of its name, and no item is ever given a sidecar's name "._*".
// Failed changes say why in lastError() and in the warning log.
class FolderItem {
public:
    FolderItem() = default;
    explicit FolderItem(const QString& posixPath);

    bool isNil() const { return m_path.isEmpty(); }
    explicit operator bool() const { return !isNil(); }
    bool operator==(const FolderItem& other) const { return m_path == other.m_path; }

    // Navigation. child() answers nil for a name holding "/" or NUL, for "." and "..".
    FolderItem child(const QString& name) const;
    FolderItem parent() const;
    int count() const;                // visible items of a folder, sidecars hidden
    FolderItem item(int index) const; // 1-based, as the framework counts; nil outside
    QList<FolderItem> items() const;

    // Names and paths.
    QString name() const;
    QString displayName() const;  // the name as shown: a byte that is not UTF-8 escaped
    QString posixPath() const;    // the absolute path (no trailing "/")
    QString absolutePath() const; // the framework's absolute path: the POSIX path here
    QString urlPath() const;      // file:/// URL, percent-encoded, "/" after a folder
    QString shellPath() const;    // quoted for display; never handed to a shell

    // Kind and state.
    bool exists() const;
    bool isDirectory() const;
    bool isAlias() const;  // FinderFlags::isAlias, or a symbolic link
    bool isVolume() const; // the mount point of a volume
    bool isReadable() const;
    bool isWriteable() const;
    bool isLocked() const; // user-write permission bit cleared
    bool setLocked(bool locked) const;
    qint64 length() const;
    QDateTime creationDate() const;
    QDateTime modificationDate() const;
    bool setModificationDate(const QDateTime& when) const;

    // Finder info (AppleDouble entry 9).
    QString macType() const;
    QString macCreator() const;
    bool setMacType(const QString& type) const;
    bool setMacCreator(const QString& creator) const;
    quint16 finderFlags() const;
    bool setFinderFlags(quint16 flags) const;

    // Changes. Each answers success; lastError() then says why not.
    bool createAsFolder() const; // mode 0700
    // A folder for the user's own documents, such as a library: mode 0777 less the
    // umask, as the folders around it are made.
    bool createAsUserFolder() const;
    bool createEmptyFile() const; // mode 0600
    // An empty file that starts with that Mac information, the name being free. Its
    // sidecar is on disk before the file is made, so that a kill between the two
    // leaves a sidecar without its item, never an item without its information.
    bool createEmptyFile(const AppleDouble& info) const;
    bool copyTo(const FolderItem& destination) const; // a folder is copied with its contents
    bool moveTo(const FolderItem& destination) const;
    bool rename(const QString& newName); // the handle follows the item
    bool remove() const;                 // a folder with its contents
    // The same two changes taken up again after a kill may have cut them short,
    // so that each can be repeated until it is done: the item goes when it is
    // still here (a rename needs its new name free), then its sidecar when it is
    // still here (a rename needs the moved item there and no sidecar beside it).
    // An item already gone counts as done.
    bool completeRename(const QString& newName);
    bool completeRemove() const;
    QString lastError() const { return m_lastError; }

    // Streams; each answers nullptr when the item cannot be opened. A file to read
    // must be a regular file of at most cap bytes.
    std::unique_ptr<TextInputStream> openAsTextFile(qint64 cap) const;
    std::unique_ptr<TextOutputStream> createTextFile() const;   // written whole on close
    std::unique_ptr<TextOutputStream> appendToTextFile() const; // made when missing
    std::unique_ptr<BinaryStream> openAsBinaryFile(bool writeable, qint64 cap) const;
    std::unique_ptr<BinaryStream> createBinaryFile() const;

    // Whole-file helpers. readAll reads a regular file of at most cap bytes (nullopt,
    // lastError saying why, for anything else); writeAll replaces the file atomically.
    std::optional<QByteArray> readAll(qint64 cap) const;
    bool writeAll(const QByteArray& data) const;

    // Resource fork (AppleDouble entry 2, Resource Manager layout).
    std::unique_ptr<ResourceFork> openResourceFork() const;   // nullptr when the item has none
    std::unique_ptr<ResourceFork> createResourceFork() const; // opens or makes an empty one

private:
    void requireItem() const;
    bool fail(const QString& why) const;
    bool prepareNewItem() const;
    bool makeFolder(uint mode) const;
    bool updateSidecar(const std::function<void(AppleDouble&)>& change) const;
    FolderItem placeFor(const FolderItem& destination) const;
    QString m_path;
    mutable QString m_lastError;
};
