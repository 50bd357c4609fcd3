/*
 * Each handle holds one absolute, cleaned path fixed at construction, and every question about the
 * item asks FileCalls afresh, so nothing on disk is cached in the handle. The Mac metadata is read
 * and written through Sidecar. Every change that makes, copies, moves, renames or removes an item
 * also clears, carries or deletes the sidecar at its path. Failures go through fail(), which keeps
 * the reason in the mutable m_lastError; helpers such as AtomicFile and Sidecar::write are handed
 * &m_lastError so that they can record their own reason. A copied folder is built under a working
 * name from Unfinished and renamed into place only when it is whole.
 */
#include "framework/FolderItem.h"

#include "framework/AtomicFile.h"
#include "framework/BinaryStream.h"
#include "framework/FileCalls.h"
#include "framework/FileFacts.h"
#include "framework/FileName.h"
#include "framework/RegularFile.h"
#include "framework/ResourceFork.h"
#include "framework/RuntimeException.h"
#include "framework/Sidecar.h"
#include "framework/TextInputStream.h"
#include "framework/TextOutputStream.h"
#include "framework/Unfinished.h"

#include <QDir>

#include <sys/stat.h>

namespace {

// Owner read, write and search only, mode 0700, for createAsFolder.
constexpr uint privateFolder = S_IRWXU;
constexpr uint userFolder = S_IRWXU | S_IRWXG | S_IRWXO; // the umask takes its share

// Keeps child() to an entry directly inside its folder: "a/b" or ".." would name another place,
// and NUL cannot stand in a POSIX path.
bool isValidChildName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(u'/')
        && !name.contains(QChar(0));
}

// Every entry of a folder, sidecars and hidden items included, sorted by name.
QStringList rawEntries(const QString& folder)
{
    return FileCalls::names(folder);
}

// kindOf reports the item itself, as isAlias relies on, so a link to a folder is not a tree here.
// It is copied or unlinked as a link, and its target's contents are never walked.
bool isDirectoryTree(const QString& path)
{
    return FileCalls::kindOf(path) == FileCalls::Kind::Folder;
}

// A missing path counts as removed, so a missing sidecar is no failure and completeRemove can run
// again after it has partly succeeded.
bool removePath(const QString& path)
{
    if (isDirectoryTree(path))
        return FileCalls::removeFolder(path);
    return !isPresent(path) || FileCalls::unlink(path);
}

// After an item has moved: its sidecar follows it, and one left at the new place
// by an earlier item of that name never passes to this one.
void moveSidecar(const QString& from, const QString& to)
{
    const QString sidecar = Sidecar::pathFor(from);
    if (isPresent(sidecar))
        FileCalls::rename(sidecar, Sidecar::pathFor(to));
    else if (isPresent(Sidecar::pathFor(to)))
        FileCalls::unlink(Sidecar::pathFor(to));
}

// Declared ahead because copyTree and copyContents call each other for nested folders.
bool copyTree(const QString& from, const QString& to, QString* error);

// Copies everything in a folder, sidecars included, into an existing folder.
bool copyContents(const QString& from, const QString& to, QString* error)
{
    // rawEntries includes sidecars, so the sidecars inside the folder travel as plain entries. The
    // first failure stops the loop and leaves the partial copy for copyFolder to remove.
    for (const QString& name : rawEntries(from))
        if (!copyTree(from + "/" + name, to + "/" + name, error))
            return false;
    return true;
}

// Copies an item as it stands (a link stays a link; a folder with everything in
// it) to a path that does not exist yet.
bool copyTree(const QString& from, const QString& to, QString* error)
{
    // The link is made again with the same target text, so a relative target then resolves from
    // the copy's folder.
    if (FileCalls::kindOf(from) == FileCalls::Kind::Link)
        return FileCalls::makeLink(FileCalls::linkTarget(from), to);
    if (!isDirectoryTree(from))
        return AtomicFile::copy(from, to, error);
    // The new folder takes the source's mode bits before its contents are filled in.
    return FileCalls::makeFolder(to, FileCalls::statusOf(from).mode) && copyContents(from, to, error);
}

// A folder is built under a working name, locked while it is built, and renamed
// into place whole.
bool copyFolder(const QString& from, const QString& to, QString* error)
{
    // The working folder lies beside the destination, in the same folder, so the final rename
    // never crosses file systems.
    const QString building = FileCalls::folderOf(to) + "/" + Unfinished::copyFolderName(FileCalls::nameOf(to));
    // This clears a working folder left by an earlier copy that was cut short, so that makeFolder
    // can succeed.
    removePath(building);
    const uint mode = FileCalls::statusOf(from).mode;
    // The claim marks the working folder as being built for as long as this function holds it. It
    // is null when the folder could not be made.
    const std::unique_ptr<Unfinished::Claim> claim = Unfinished::claimedAsMade([&] {
        return FileCalls::makeFolder(building, mode) ? std::make_unique<Unfinished::Claim>(building) : nullptr;
    });
    if (!claim)
        return false;
    // The rename puts the whole tree in place in one step. On any failure the partial working
    // folder is removed, so nothing half-copied remains under either name.
    if (copyContents(from, building, error) && FileCalls::rename(building, to))
        return true;
    removePath(building);
    return false;
}

QString absoluteOf(const QString& path)
{
    // A relative path is resolved against the process's current folder at the moment of
    // construction. cleanPath then folds "." and ".." and drops a trailing "/": with the current
    // folder "/home/u", "docs/../a/" becomes "/home/u/a".
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path);
}

} // namespace

// An empty path gives a nil handle. Cleaning the path once here lets operator== compare paths as
// plain strings.
FolderItem::FolderItem(const QString& posixPath) : m_path(posixPath.isEmpty() ? QString() : absoluteOf(posixPath)) {}

void FolderItem::requireItem() const
{
    if (isNil())
        throw NilObjectException(QStringLiteral("FolderItem is nil"));
}

// ---- Navigation -------------------------------------------------------------

FolderItem FolderItem::child(const QString& name) const
{
    requireItem();
    if (!isValidChildName(name))
        return {};
    // The root is joined without a second slash: "/" with "etc" gives "/etc", and "/home" with "u"
    // gives "/home/u".
    return FolderItem(m_path == QLatin1String("/") ? "/" + name : m_path + "/" + name);
}

FolderItem FolderItem::parent() const
{
    requireItem();
    // The root has no parent and answers nil rather than itself.
    if (m_path == QLatin1String("/"))
        return {};
    return FolderItem(FileCalls::folderOf(m_path));
}

QList<FolderItem> FolderItem::items() const
{
    requireItem();
    QList<FolderItem> result;
    // A missing item or a file gives an empty list. isDirectory follows links, so a link to a
    // folder lists its target's entries, in rawEntries' name order.
    if (!isDirectory())
        return result;
    for (const QString& name : rawEntries(m_path))
        if (!Sidecar::isSidecarName(name))
            result.append(child(name));
    return result;
}

int FolderItem::count() const
{
    // count() and item() each list the folder anew, so a loop from item(1) to item(count())
    // rereads the folder at every step and can see it change.
    return int(items().size());
}

FolderItem FolderItem::item(int index) const
{
    const QList<FolderItem> all = items();
    // Index 1 is the first visible entry. Both 0 and count()+1 answer nil rather than throwing.
    return index >= 1 && index <= all.size() ? all[index - 1] : FolderItem();
}

// ---- Names and paths ----------------------------------------------------------

QString FolderItem::name() const
{
    requireItem();
    // The root has no last segment, so its name is the whole path.
    return m_path == QLatin1String("/") ? m_path : FileCalls::nameOf(m_path);
}

QString FolderItem::displayName() const
{
    return FileName::shown(name());
}

QString FolderItem::posixPath() const
{
    requireItem();
    return m_path;
}

QString FolderItem::absolutePath() const
{
    return posixPath();
}

QString FolderItem::urlPath() const
{
    requireItem();
    QString url = QStringLiteral("file://") + QString::fromLatin1(FileName::encode(m_path).toPercentEncoding("/"));
    if (isDirectory() && !url.endsWith(u'/'))
        url += u'/';
    return url;
}

QString FolderItem::shellPath() const
{
    requireItem();
    QString quoted = m_path;
    // Uses POSIX single quoting, where each quote becomes close, escaped quote, reopen: /a/it's
    // becomes '/a/it'\''s'.
    quoted.replace(u'\'', QLatin1String("'\\''"));
    return "'" + quoted + "'";
}

// ---- Kind and state -------------------------------------------------------------

bool FolderItem::exists() const
{
    requireItem();
    return isPresent(m_path);
}

bool FolderItem::isDirectory() const
{
    requireItem();
    // targetKindOf follows links, so a link to a folder counts as a folder here.
    return FileCalls::targetKindOf(m_path) == FileCalls::Kind::Folder;
}

bool FolderItem::isAlias() const
{
    requireItem();
    // A symbolic link counts as an alias without any sidecar. Otherwise the flag is read from the
    // sidecar on each call.
    return FileCalls::kindOf(m_path) == FileCalls::Kind::Link || (finderFlags() & FinderFlags::isAlias);
}

bool FolderItem::isVolume() const
{
    requireItem();
    if (m_path == QLatin1String("/"))
        return true;
    const FileCalls::Status self = FileCalls::statusOf(m_path);
    const FileCalls::Status above = FileCalls::statusOf(FileCalls::folderOf(m_path));
    // A mount point sits on another device than its parent folder. With /mnt/usb mounted, the two
    // devices differ and the answer is true. Both items must exist, or the answer is false.
    return self.kind != FileCalls::Kind::Missing && above.kind != FileCalls::Kind::Missing
        && self.device != above.device;
}

bool FolderItem::isReadable() const
{
    requireItem();
    return FileCalls::isAllowed(m_path, FileCalls::Access::Read);
}

bool FolderItem::isWriteable() const
{
    requireItem();
    return FileCalls::isAllowed(m_path, FileCalls::Access::Write);
}

bool FolderItem::isLocked() const
{
    requireItem();
    const FileCalls::Status status = FileCalls::statusOf(m_path);
    // Only the user-write bit is consulted. A missing item is never locked.
    return status.kind != FileCalls::Kind::Missing && !(status.mode & S_IWUSR);
}

bool FolderItem::setLocked(bool locked) const
{
    requireItem();
    const FileCalls::Status status = FileCalls::statusOf(m_path);
    // Only S_IWUSR changes, and the group and other bits stay as they were. A missing item answers
    // false before setMode is tried.
    const uint mode = locked ? status.mode & ~uint(S_IWUSR) : status.mode | S_IWUSR;
    return status.kind != FileCalls::Kind::Missing && FileCalls::setMode(m_path, mode);
}

qint64 FolderItem::length() const
{
    requireItem();
    return FileCalls::sizeOf(m_path);
}

QDateTime FolderItem::creationDate() const
{
    requireItem();
    const FileCalls::Status status = FileCalls::statusOf(m_path);
    if (status.kind == FileCalls::Kind::Missing)
        return {};
    // The birth time is used where the file system reports one (bornMs >= 0). Otherwise the
    // modification time stands in, so an existing item never answers a null date.
    return QDateTime::fromMSecsSinceEpoch(status.bornMs >= 0 ? status.bornMs : status.modifiedMs);
}

QDateTime FolderItem::modificationDate() const
{
    requireItem();
    const FileCalls::Status status = FileCalls::statusOf(m_path);
    return status.kind == FileCalls::Kind::Missing ? QDateTime() : QDateTime::fromMSecsSinceEpoch(status.modifiedMs);
}

bool FolderItem::setModificationDate(const QDateTime& when) const
{
    requireItem();
    return FileCalls::setModifiedTime(m_path, when.toMSecsSinceEpoch());
}

// ---- Finder info ------------------------------------------------------------------

QString FolderItem::macType() const
{
    requireItem();
    const QByteArray code = Sidecar::read(m_path).macType();
    // A code holding four NUL bytes counts as unset and answers an empty string. Any other code is
    // taken byte for byte as Latin-1.
    return code.count('\0') == 4 ? QString() : QString::fromLatin1(code);
}

QString FolderItem::macCreator() const
{
    requireItem();
    const QByteArray code = Sidecar::read(m_path).macCreator();
    return code.count('\0') == 4 ? QString() : QString::fromLatin1(code);
}

quint16 FolderItem::finderFlags() const
{
    requireItem();
    return Sidecar::read(m_path).finderFlags();
}

bool FolderItem::setMacType(const QString& type) const
{
    // Like the other setters, this changes one field of the loaded sidecar and keeps the rest of
    // what it holds.
    return updateSidecar([&](AppleDouble& s) { s.setMacType(type.toLatin1()); });
}

bool FolderItem::setMacCreator(const QString& creator) const
{
    return updateSidecar([&](AppleDouble& s) { s.setMacCreator(creator.toLatin1()); });
}

bool FolderItem::setFinderFlags(quint16 flags) const
{
    return updateSidecar([&](AppleDouble& s) { s.setFinderFlags(flags); });
}

bool FolderItem::updateSidecar(const std::function<void(AppleDouble&)>& change) const
{
    requireItem();
    // A sidecar is never made for an item that is not there.
    if (!exists())
        return fail(QStringLiteral("%1 does not exist").arg(FileName::shown(m_path)));
    // A sidecar that could not be read is never replaced: what it holds would be lost.
    std::optional<AppleDouble> sidecar = Sidecar::load(m_path, &m_lastError);
    if (!sidecar)
        return false; // the reason is logged there
    // The change is applied to the loaded copy, and the whole sidecar is then written back.
    change(*sidecar);
    return Sidecar::write(m_path, *sidecar, &m_lastError); // the reason is logged there
}

// ---- Changes ------------------------------------------------------------------------

// The reason is kept for lastError() and goes to the warning log.
bool FolderItem::fail(const QString& why) const
{
    // fail() always answers false, so callers can write "return fail(...)" or "... || fail(...)".
    qWarning("%s", qUtf8Printable(why));
    m_lastError = why;
    return false;
}

// A new item never takes over what its name held before: see Sidecar::removeLeftover.
bool FolderItem::prepareNewItem() const
{
    requireItem();
    // An item named "._x" would be taken for x's sidecar and hidden from listings.
    if (Sidecar::isSidecarName(name()))
        return fail(QStringLiteral("%1 is the name of a sidecar file").arg(FileName::shown(m_path)));
    Sidecar::removeLeftover(m_path);
    return true;
}

bool FolderItem::createAsFolder() const
{
    return makeFolder(privateFolder);
}

bool FolderItem::createAsUserFolder() const
{
    return makeFolder(userFolder);
}

bool FolderItem::makeFolder(uint mode) const
{
    requireItem();
    // An existing item is refused before prepareNewItem, so a failed attempt never deletes the
    // sidecar of an item already there.
    if (exists())
        return fail(QStringLiteral("%1 exists already").arg(FileName::shown(m_path)));
    if (!prepareNewItem())
        return false;
    // qt_error_string() with no code describes errno as the failed call left it.
    return FileCalls::makeFolder(m_path, mode)
        || fail(QStringLiteral("could not create %1: %2").arg(FileName::shown(m_path), qt_error_string()));
}

bool FolderItem::createEmptyFile() const
{
    return writeAll(QByteArray());
}

bool FolderItem::createEmptyFile(const AppleDouble& info) const
{
    requireItem();
    if (exists())
        return fail(QStringLiteral("%1 exists already").arg(FileName::shown(m_path)));
    if (!prepareNewItem())
        return false;
    // Both say why they failed.
    if (!Sidecar::write(m_path, info, &m_lastError))
        return false;
    if (AtomicFile::createEmpty(m_path, &m_lastError))
        return true;
    Sidecar::removeLeftover(m_path);
    return false;
}

// Where this item goes for a copy or move to destination: into it under its own
// name when it is a folder, else destination itself. Nil (with lastError) when
// this item is missing or the place is taken: nothing is overwritten.
FolderItem FolderItem::placeFor(const FolderItem& destination) const
{
    requireItem();
    if (destination.isNil())
        throw NilObjectException(QStringLiteral("destination is nil"));
    // Copying "/a/x" to the folder "/b" gives "/b/x", and copying it to a free path "/b/y" gives
    // "/b/y" itself. The root's name "/" is not a valid child, so its target is nil.
    const FolderItem target = destination.isDirectory() ? destination.child(name()) : destination;
    // Each failing branch records its reason and falls through to the nil answer. A leftover
    // sidecar is cleared only once the target is known to be free.
    if (!exists())
        fail(QStringLiteral("%1 does not exist").arg(FileName::shown(m_path)));
    else if (target.isNil() || target.exists())
        fail(QStringLiteral("%1 exists already").arg(FileName::shown(destination.m_path)));
    else if (Sidecar::isSidecarName(target.name()))
        fail(QStringLiteral("%1 is the name of a sidecar file").arg(FileName::shown(target.m_path)));
    else {
        Sidecar::removeLeftover(target.m_path);
        return target;
    }
    return {};
}

bool FolderItem::copyTo(const FolderItem& destination) const
{
    const FolderItem target = placeFor(destination);
    if (target.isNil())
        return false;
    // A real folder is built under a working name. A file or a link, including a link to a folder,
    // is copied straight to the target.
    const bool copied = isDirectoryTree(m_path) ? copyFolder(m_path, target.m_path, &m_lastError)
                                                : copyTree(m_path, target.m_path, &m_lastError);
    if (!copied)
        return fail(
            QStringLiteral("could not copy %1 to %2").arg(FileName::shown(m_path), FileName::shown(target.m_path)));
    // A folder's inner sidecars came along as entries, but the item's own sidecar lies beside it
    // and is copied here.
    const QString sidecar = Sidecar::pathFor(m_path);
    if (isPresent(sidecar) && !AtomicFile::copy(sidecar, Sidecar::pathFor(target.m_path), &m_lastError))
        return false;
    return true;
}

bool FolderItem::moveTo(const FolderItem& destination) const
{
    const FolderItem target = placeFor(destination);
    if (target.isNil())
        return false;
    // Within one file system the rename moves the item, a folder with everything in it, in one
    // step.
    if (FileCalls::rename(m_path, target.m_path)) {
        moveSidecar(m_path, target.m_path);
        return true;
    }
    // Another file system: copy, and remove the original only once the copy stands.
    return copyTo(target) && remove();
}

bool FolderItem::rename(const QString& newName)
{
    requireItem();
    // The root has no parent and cannot be renamed. An invalid name also gives a nil child.
    const FolderItem target = parent().isNil() ? FolderItem() : parent().child(newName);
    if (target.isNil())
        return fail(QStringLiteral("\"%1\" is not a valid name").arg(FileName::shown(newName)));
    // Renaming to the current name succeeds without touching the disk.
    if (target == *this)
        return true;
    if (Sidecar::isSidecarName(newName))
        return fail(QStringLiteral("\"%1\" is the name of a sidecar file").arg(FileName::shown(newName)));
    // A taken name is refused here, because rename would replace what stands there.
    if (!exists() || target.exists() || !FileCalls::rename(m_path, target.m_path))
        return fail(QStringLiteral("could not rename %1 to %2").arg(FileName::shown(m_path), FileName::shown(newName)));
    moveSidecar(m_path, target.m_path);
    // The handle follows the item, which is why rename is not const.
    m_path = target.m_path;
    return true;
}

bool FolderItem::completeRename(const QString& newName)
{
    requireItem();
    const FolderItem target = parent().isNil() ? FolderItem() : parent().child(newName);
    if (target.isNil() || Sidecar::isSidecarName(newName))
        return fail(QStringLiteral("\"%1\" is not a valid name").arg(FileName::shown(newName)));
    // The item is moved only while it is still at the old path. When an earlier run already moved
    // it, only the sidecar step remains.
    if (exists() && (target.exists() || !FileCalls::rename(m_path, target.m_path)))
        return fail(QStringLiteral("could not rename %1 to %2").arg(FileName::shown(m_path), FileName::shown(newName)));
    const QString sidecar = Sidecar::pathFor(m_path);
    // The sidecar is moved only once the item stands at the target and a sidecar is still left at
    // the old path. A sidecar already at the target makes this fail rather than be overwritten.
    if (target.exists() && isPresent(sidecar)
        && (isPresent(Sidecar::pathFor(target.m_path)) || !FileCalls::rename(sidecar, Sidecar::pathFor(target.m_path))))
        return fail(QStringLiteral("could not move the sidecar of %1 to %2")
                        .arg(FileName::shown(m_path), FileName::shown(newName)));
    m_path = target.m_path;
    return true;
}

bool FolderItem::completeRemove() const
{
    requireItem();
    // removePath counts a missing path as done, so a run after a kill between the two steps
    // removes only the sidecar.
    if (!removePath(m_path))
        return fail(QStringLiteral("could not delete %1").arg(FileName::shown(m_path)));
    if (!removePath(Sidecar::pathFor(m_path)))
        return fail(QStringLiteral("could not delete the sidecar of %1").arg(FileName::shown(m_path)));
    return true;
}

bool FolderItem::remove() const
{
    requireItem();
    if (!exists())
        return fail(QStringLiteral("%1 does not exist").arg(FileName::shown(m_path)));
    // Unlike completeRemove, a missing item fails here. The sidecar's removal result does not
    // change the answer.
    if (!removePath(m_path))
        return fail(QStringLiteral("could not delete %1").arg(FileName::shown(m_path)));
    removePath(Sidecar::pathFor(m_path));
    return true;
}

// ---- Streams -------------------------------------------------------------------------

std::unique_ptr<TextInputStream> FolderItem::openAsTextFile(qint64 cap) const
{
    // readAll applies the cap and records the reason for any failure, which is then answered as
    // nullptr.
    const auto bytes = readAll(cap);
    return bytes ? std::make_unique<TextInputStream>(*bytes) : nullptr;
}

std::unique_ptr<TextOutputStream> FolderItem::createTextFile() const
{
    requireItem();
    // Refuses a folder or a path whose folder does not exist. prepareNewItem clears any leftover
    // sidecar before the stream is opened.
    if (isDirectory() || !parent().isDirectory() || !prepareNewItem())
        return nullptr;
    return std::make_unique<TextOutputStream>(m_path, TextOutputStream::Mode::Replace);
}

std::unique_ptr<TextOutputStream> FolderItem::appendToTextFile() const
{
    requireItem();
    if (isDirectory() || !parent().isDirectory() || !prepareNewItem())
        return nullptr;
    return std::make_unique<TextOutputStream>(m_path, TextOutputStream::Mode::Append);
}

std::unique_ptr<BinaryStream> FolderItem::openAsBinaryFile(bool writeable, qint64 cap) const
{
    const auto bytes = readAll(cap);
    // The file is read first. A writeable stream is then refused when the item cannot be written.
    if (!bytes || (writeable && !isWriteable()))
        return nullptr;
    return std::make_unique<BinaryStream>(m_path, *bytes, writeable);
}

std::unique_ptr<BinaryStream> FolderItem::createBinaryFile() const
{
    // createEmptyFile goes through writeAll, so the file exists on disk before the empty,
    // writeable stream is handed out.
    if (!createEmptyFile())
        return nullptr;
    return std::make_unique<BinaryStream>(m_path, QByteArray(), true);
}

std::optional<QByteArray> FolderItem::readAll(qint64 cap) const
{
    requireItem();
    // A read that finds nothing is often the question asked: the reason is kept, not logged.
    return RegularFile::read(m_path, cap, RegularFile::Links::Follow, &m_lastError);
}

bool FolderItem::writeAll(const QByteArray& data) const
{
    requireItem();
    if (!prepareNewItem())
        return false;
    // Replaces any file at the path atomically, after prepareNewItem has cleared a leftover
    // sidecar.
    return AtomicFile::write(m_path, data, &m_lastError); // which says why it failed
}

// ---- Resource fork ---------------------------------------------------------------------

std::unique_ptr<ResourceFork> FolderItem::openResourceFork() const
{
    requireItem();
    // A missing item, or a sidecar whose fork is empty, has no fork to open.
    if (!exists() || Sidecar::read(m_path).resourceFork().isEmpty())
        return nullptr;
    return std::make_unique<ResourceFork>(m_path);
}

std::unique_ptr<ResourceFork> FolderItem::createResourceFork() const
{
    requireItem();
    // A missing item is first made as an empty file.
    if (!exists() && !createEmptyFile())
        return nullptr;
    // Only an empty fork is replaced by an encoded empty ResourceMap. An existing fork is left as
    // it is.
    if (Sidecar::read(m_path).resourceFork().isEmpty()
        && !updateSidecar([](AppleDouble& s) { s.setResourceFork(ResourceMap().encode()); }))
        return nullptr;
    return std::make_unique<ResourceFork>(m_path);
}
