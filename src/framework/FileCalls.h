#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// The file layer's calls on names, by the names' own bytes (see FileName): every
// rename and unlink made by file objects, sidecars and atomic writes goes through
// here, so that a test can stop the process between any two of them.
namespace FileCalls {

bool rename(const QString& from, const QString& to);
bool unlink(const QString& path);
// A second name for the file at `from` (a link as the link itself); `to` must be free.
bool link(const QString& from, const QString& to);

// Every name in a folder, hidden ones and sidecars included, sorted unless asked
// otherwise (a large folder's sort costs more than its reading); none when it
// cannot be read.
enum class Order { Sorted, AsListed };
QStringList names(const QString& folder, Order order = Order::Sorted);

enum class Kind { Missing, File, Folder, Link, Other };

struct Item {
    QString name;
    Kind kind;
};
// names() with what each item is, a link as a link; the folder's listing tells it,
// where the file system keeps it there, so that most items need no stat of their own.
// Sorted by name. The last folder listed so is answered again, for one stat, while
// the folder is unchanged: same device, inode, size, and change and modification
// times, which were already some seconds old when it was listed (a change within a
// file system's coarsest time step could leave the times as they were). A look
// that should not take the kept listing's place lists with Keep::Nothing.
enum class Keep { LastListing, Nothing };
QList<Item> items(const QString& folder, Keep keep = Keep::LastListing);

// A listing of a folder by items(), begun ahead when made (see WorkAhead), for a
// step that lists the folder only later and is handed this value. Copies share the
// one listing, and hold no lock while it runs. Any number may be begun at once, of
// one folder or of several.
class ListingAhead {
public:
    explicit ListingAhead(const QString& folder);

    const QString& folder() const { return m_folder; }
    // The folder's items as items() answers them now: waits for the listing, and
    // answers it while the folder is as it was before it was listed (as the kept
    // listing is answered); lists the folder again otherwise.
    QList<Item> items() const;

private:
    struct Listing;
    QString m_folder;
    std::shared_ptr<const Listing> m_listing;
};

// What is at a path, a link as a link.
Kind kindOf(const QString& path);
// What a path leads to, a link followed.
Kind targetKindOf(const QString& path);
qint64 sizeOf(const QString& path); // 0 unless a file
// Where a symbolic link points: its text read against the real folder that holds
// the link, as the system reads it; "" when the path is no link.
QString linkTarget(const QString& path);
// Why the system refused a lookup: the path concerned and its error number.
struct Refusal {
    QString path;
    int error = 0;
    QString text() const; // "<path>: <the system's text>"
};
// The place the system opens for a path, every link on the way and at its end
// followed as the kernel follows them, each read against the real folder that holds
// it: an item that exists, or the name a write through a link that leads nowhere yet
// makes, in a real folder. Nothing, with the system's refusal, when a folder on the
// way is missing or no folder, or the links go round or are more than it follows.
std::optional<QString> openedPath(const QString& path, Refusal* why = nullptr);

// Called before each rename, unlink and link; nullptr removes it.
using Watcher = std::function<void()>;
void setWatcher(Watcher watcher);

// What tells a file apart from any other, whatever name it has: its device and
// inode while it lives, and, where the file system keeps it, when it was made, which
// tells a new file from an old one gone before it whose inode number it was given.
struct Identity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 bornNs = -1; // since the epoch; -1 where the file system keeps no birth time
    bool operator==(const Identity&) const = default;
    // Whether both are of one file: the same device and inode, and the same birth
    // time where both know one.
    bool isSameFile(const Identity& other) const
    {
        return device == other.device && inode == other.inode
            && (bornNs < 0 || other.bornNs < 0 || bornNs == other.bornNs);
    }
};
// The identity of what is at a path, a link as a link; none when nothing is there.
std::optional<Identity> identityOf(const QString& path);

}

// ---- Status, permissions, times and folders of a name, by its bytes ----
namespace FileCalls {

// What stat tells of a path, a link followed.
struct Status {
    Kind kind = Kind::Missing;
    uint mode = 0; // the permission bits
    uint owner = 0;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 modifiedMs = 0; // since the epoch
    qint64 bornMs = -1;    // -1 where the file system keeps no birth time
};
Status statusOf(const QString& path); // kind Missing when nothing can be reached there

enum class Access { Read, Write };
bool isAllowed(const QString& path, Access access); // for this process, as access(2) answers

bool setMode(const QString& path, uint mode);            // the permission bits, a link followed
bool setModifiedTime(const QString& path, qint64 msecs); // since the epoch; the access time stays
bool makeFolder(const QString& path, uint mode);
// With the folders above it, each made with mode (less the umask).
bool makeFolders(const QString& path, uint mode = 0777);
bool makeLink(const QString& target, const QString& path);
// A folder with everything in it; links inside are removed, never followed. Counts
// as one call for the watcher.
bool removeFolder(const QString& path);
bool removeEmptyFolder(const QString& path); // only while nothing is in it
bool syncFolder(const QString& path);        // the folder's names on disk
// The path with every link and "." or ".." taken out; "" when some part is missing.
QString realPath(const QString& path);

// The folder part and the last name of a path, as written: no file is looked at.
QString folderOf(const QString& path);
QString nameOf(const QString& path);
// The same as views of the path, for callers that only join them to other text.
QStringView folderViewOf(QStringView path);
QStringView nameViewOf(QStringView path);

}

// ---- Failed calls: faults a test chooses, and the reason an operation failed ----
namespace FileCalls {

// The calls of the write paths (atomic writes, new files and folders, renames and
// deletes) that a test can make fail.
enum class Call {
    Create,
    Write,
    Sync,
    SyncFolder,
    Rename,
    Unlink,
    Link,
    MakeFolder,
    MakeLink,
    RemoveFolder,
    LinkIn,
    Lock
};

// Answers the errno with which a call on a path is to fail, or 0 to let it run.
// Only tests set one; nullptr removes it.
using Fault = std::function<int(Call call, const QString& path)>;
void setFault(Fault fault);

// While one lives, the errno of the first call of this file layer that fails on
// its thread is kept in it, so that an operation made of many calls can tell its
// user the system's reason. Watches may nest; each sees the failures after its start.
class FailureWatch {
public:
    FailureWatch();
    ~FailureWatch();
    FailureWatch(const FailureWatch&) = delete;
    FailureWatch& operator=(const FailureWatch&) = delete;

    int error() const { return m_error; } // 0 while no call failed
    QString reason() const;               // the system's text for error(); "" for none
    // reason(), naming what refused where that is a folder: a call that makes a new
    // name (a file, folder or link) is refused by the folder it makes it in.
    QString refusal() const;

private:
    friend struct FailureNote;
    FailureWatch* m_outer;
    int m_error = 0;
    QString m_refusedFolder;
};

// A new file of mode 0600 at *path, whose last six characters "XXXXXX" are made
// unique; answers its descriptor, or -1.
int createTemporary(QString* path);
// A new file of mode 0600 that has no name yet, in the folder of path (the name linkIn
// gives it later); answers its descriptor, or -1.
int createUnnamed(const QString& path);
// Gives a file made by createUnnamed the name *path, whose last six characters
// "XXXXXX" are made unique; after a hundred names found taken it gives up, with
// EEXIST. Each name tried is one LinkIn call for a Fault.
bool linkIn(int fd, QString* path);
// Whether createUnnamed or linkIn failed because the system makes or names no unnamed
// file there (a file system without them, no /proc): the caller then makes the file
// under its name. Such a failure is kept in no FailureWatch.
bool refusesUnnamed(int error);
// Whether a call failed for want of the system's room (open files, memory), not for
// anything of the file: the same call may well succeed at another time, so what it
// did not read is not known, not absent or damaged.
bool isShortOfRoom(int error);
// Waits for an exclusive flock on an open file; path names it, "" for a file with no
// name. A lock that cannot be had is kept in no FailureWatch.
bool lock(int fd, const QString& path);
// A new file at a free name, write-only; answers its descriptor, or -1.
int createNew(const QString& path, uint mode);
// Writes all of bytes to an open file; path is the file the bytes are for.
bool write(int fd, const QByteArray& bytes, const QString& path);
bool sync(int fd, const QString& path);

}
