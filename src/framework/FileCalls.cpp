#include "framework/FileCalls.h"

#include "framework/FailureLog.h"
#include "framework/FileName.h"
#include "framework/FileStamp.h"
#include "framework/WorkAhead.h"

#include <QDir>
#include <QMutex>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <future>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
FileCalls::Watcher& watcher()
{
    static FileCalls::Watcher current;
    return current;
}

void announce()
{
    if (watcher())
        watcher()();
}

FileCalls::Kind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return FileCalls::Kind::File;
    if (S_ISDIR(mode))
        return FileCalls::Kind::Folder;
    if (S_ISLNK(mode))
        return FileCalls::Kind::Link;
    return FileCalls::Kind::Other;
}

FileCalls::Kind kindOfType(unsigned char type)
{
    switch (type) {
    case DT_REG: return FileCalls::Kind::File;
    case DT_DIR: return FileCalls::Kind::Folder;
    case DT_LNK: return FileCalls::Kind::Link;
    default: return FileCalls::Kind::Other;
    }
}

// The last folder items() listed, with its stamp from before the listing.
struct KeptListing {
    QMutex lock;
    QString folder;
    FileStamp stamp;
    QList<FileCalls::Item> items;
};

// A folder's items, with the folder's stamp from before they were listed while that
// stamp proves them current: none when the folder could not be read, or had changed
// too shortly before.
struct StampedItems {
    std::optional<FileStamp> stamp;
    QList<FileCalls::Item> items;
};

KeptListing& keptListing()
{
    static KeptListing kept;
    return kept;
}

// Hands each item of a folder but "." and ".." to `take`.
template <class Take>
void readFolder(const QString& folder, Take take)
{
    DIR* dir = ::opendir(FileName::encode(folder).constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir))
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
            take(*entry);
    ::closedir(dir);
}
} // namespace

namespace FileCalls {

namespace {
// Defined with the fault seam at the end of this file. A failure for which
// `isNoted` answers false is kept in no watch.
qint64 attempt(Call call, const QString& path, const std::function<qint64()>& run,
               bool (*isNoted)(int error) = nullptr);
bool succeeded(qint64 answer);
} // namespace

bool rename(const QString& from, const QString& to)
{
    announce();
    return succeeded(attempt(Call::Rename, from, [&] {
        return ::rename(FileName::encode(from).constData(), FileName::encode(to).constData());
    }));
}

bool unlink(const QString& path)
{
    announce();
    return succeeded(attempt(Call::Unlink, path, [&] { return ::unlink(FileName::encode(path).constData()); }));
}

bool link(const QString& from, const QString& to)
{
    announce();
    return succeeded(attempt(Call::Link, to, [&] {
        return ::link(FileName::encode(from).constData(), FileName::encode(to).constData());
    }));
}

QStringList names(const QString& folder, Order order)
{
    QStringList result;
    readFolder(folder, [&](const dirent& entry) { result << FileName::decode(entry.d_name); });
    if (order == Order::Sorted)
        result.sort();
    return result;
}

namespace {

// A folder's items by name, their kinds from the listing where it tells them. The
// names are put in order as the bytes the folder holds, which costs a fraction of
// putting texts in order: decoded, they are in order already unless a name holds what
// decodes out of the bytes' order (an escaped byte, a character past U+FFFF), which the
// last check finds.
QList<Item> listed(const QString& folder)
{
    struct Listed {
        size_t at; // of its name in `names`
        unsigned char type;
    };
    std::string names; // each name ended by a NUL
    std::vector<Listed> found;
    readFolder(folder, [&](const dirent& entry) {
        found.push_back({names.size(), entry.d_type});
        names.append(entry.d_name).push_back('\0');
    });
    const auto nameOf = [&names](const Listed& item) { return names.c_str() + item.at; };
    std::sort(found.begin(), found.end(),
              [&](const Listed& a, const Listed& b) { return std::strcmp(nameOf(a), nameOf(b)) < 0; });
    QList<Item> result;
    result.reserve(qsizetype(found.size()));
    for (const Listed& item : found) {
        const QString name = FileName::decode(nameOf(item));
        result.append({name, item.type == DT_UNKNOWN ? kindOf(folder + u'/' + name) : kindOfType(item.type)});
    }
    const auto byName = [](const Item& a, const Item& b) { return a.name < b.name; };
    if (!std::is_sorted(result.begin(), result.end(), byName))
        std::sort(result.begin(), result.end(), byName);
    return result;
}

// Lists a folder, or answers the kept listing while the folder is as it was then;
// keeps the listing of a folder whose last change was already some seconds old.
StampedItems listedOrKept(const QString& folder)
{
    const qint64 began = FileStamp::clockNs();
    const FileStamp stamp = FileStamp::of(folder);
    KeptListing& kept = keptListing();
    {
        const QMutexLocker locked(&kept.lock);
        if (stamp.isFolder && kept.folder == folder && kept.stamp == stamp)
            return {stamp, kept.items};
    }
    const QList<Item> result = listed(folder);
    if (!stamp.isFolder || !stamp.isSettled(began))
        return {std::nullopt, result};
    const QMutexLocker locked(&kept.lock);
    kept.folder = folder;
    kept.stamp = stamp;
    kept.items = result;
    return {stamp, result};
}

} // namespace

QList<Item> items(const QString& folder, Keep keep)
{
    return keep == Keep::Nothing ? listed(folder) : listedOrKept(folder).items;
}

struct ListingAhead::Listing {
    std::shared_future<StampedItems> listed;
};

// Where no thread can be had, the folder is listed when the listing is first wanted.
ListingAhead::ListingAhead(const QString& folder)
    : m_folder(folder),
      m_listing(std::make_shared<const Listing>(Listing{WorkAhead::begin([folder] { return listedOrKept(folder); })}))
{
}

QList<Item> ListingAhead::items() const
{
    const StampedItems& listed = m_listing->listed.get();
    if (listed.stamp && FileStamp::of(m_folder) == *listed.stamp)
        return listed.items;
    return FileCalls::items(m_folder);
}

Kind kindOf(const QString& path)
{
    struct stat info {};
    return ::lstat(FileName::encode(path).constData(), &info) == 0 ? kindOfMode(info.st_mode) : Kind::Missing;
}

Kind targetKindOf(const QString& path)
{
    struct stat info {};
    return ::stat(FileName::encode(path).constData(), &info) == 0 ? kindOfMode(info.st_mode) : Kind::Missing;
}

namespace {

// As many links as the system follows in one path.
constexpr int linksFollowed = 40;

bool fail(Refusal* why, const QString& path, int error)
{
    if (why)
        *why = {path, error};
    return false;
}

QString absolute(const QString& path)
{
    return QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path;
}

// A link's own text; none when the path is no link.
std::optional<QString> linkText(const QString& path)
{
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = ::readlink(FileName::encode(path).constData(), target.data(), target.size());
    if (length <= 0 || length == target.size())
        return std::nullopt;
    target.truncate(length);
    return FileName::decode(target);
}

QString inFolder(const QString& folder, const QString& name)
{
    return (folder == u'/' ? QString() : folder) + u'/' + name;
}

// A link's text as the system reads it: against the real folder that holds the link.
QString readAgainst(const QString& folder, const QString& text)
{
    return QDir::isAbsolutePath(text) ? text : inFolder(folder, text);
}

// The first part of a path the system cannot reach, by its real folder and name,
// with the system's reason; taken part by part, so that each ".." leaves the
// folder a link led to, as it does for the kernel.
bool failAtFirstUnreachable(const QString& path, Refusal* why)
{
    QString reached = QStringLiteral("/");
    QString written;
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        written += u'/' + part;
        const QString real = realPath(written);
        if (real.isEmpty()) {
            const int error = errno;
            const QString here = inFolder(reached, part);
            // A link that leads nowhere: what is missing is where it leads.
            const std::optional<QString> text = error == ENOENT ? linkText(here) : std::nullopt;
            return text ? failAtFirstUnreachable(readAgainst(reached, *text), why) : fail(why, here, error);
        }
        if (targetKindOf(real) != Kind::Folder)
            return fail(why, real, ENOTDIR);
        reached = real;
    }
    return fail(why, path, ENOENT);
}

// The real path of a folder, each link in it followed.
std::optional<QString> realFolder(const QString& folder, Refusal* why)
{
    const QString real = realPath(folder);
    if (real.isEmpty())
        return failAtFirstUnreachable(absolute(folder), why), std::nullopt;
    if (targetKindOf(real) != Kind::Folder)
        return fail(why, real, ENOTDIR), std::nullopt;
    return real;
}

bool namesAFolder(const QString& name)
{
    return name.isEmpty() || name == u'.' || name == QLatin1String("..");
}

} // namespace

QString linkTarget(const QString& path)
{
    const std::optional<QString> text = linkText(path);
    if (!text)
        return {};
    const QString folder = realPath(folderOf(absolute(path)));
    const QString target = readAgainst(folder.isEmpty() ? folderOf(absolute(path)) : folder, *text);
    // Named by its real folder where that is there; else as the system would read it.
    const QString name = nameOf(target);
    const QString real = realPath(namesAFolder(name) ? target : folderOf(target));
    if (real.isEmpty())
        return target;
    return namesAFolder(name) ? real : inFolder(real, name);
}

namespace {

// The place a path leads to, found step by step; openedPath holds it to the system's
// budget of links.
std::optional<QString> followedPath(const QString& path, Refusal* why)
{
    QString next = absolute(path);
    for (int hop = 0; hop <= linksFollowed; ++hop) {
        const QString name = nameOf(next);
        if (namesAFolder(name))
            return realFolder(next, why);
        const std::optional<QString> folder = realFolder(folderOf(next), why);
        if (!folder)
            return std::nullopt;
        const QString here = inFolder(*folder, name);
        const std::optional<QString> text = kindOf(here) == Kind::Link ? linkText(here) : std::nullopt;
        if (!text)
            return here;
        next = readAgainst(*folder, *text);
    }
    return fail(why, path, ELOOP), std::nullopt;
}

// The system follows at most 40 links in one lookup, those of every folder on the
// way and those it reaches at the end counted together: open(2) says whether the
// path stays within that.
bool staysWithinLinkBudget(const QString& path, Refusal* why)
{
    const int fd = ::open(FileName::encode(path).constData(), O_PATH | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0 || errno != ELOOP || fail(why, path, ELOOP);
}

} // namespace

QString Refusal::text() const
{
    return FailureLog::reasonAt(path, error);
}

std::optional<QString> openedPath(const QString& path, Refusal* why)
{
    const std::optional<QString> place = followedPath(path, why);
    if (place && !staysWithinLinkBudget(path, why))
        return std::nullopt;
    return place;
}

qint64 sizeOf(const QString& path)
{
    struct stat info {};
    return ::stat(FileName::encode(path).constData(), &info) == 0 && S_ISREG(info.st_mode) ? info.st_size : 0;
}

void setWatcher(Watcher w)
{
    watcher() = std::move(w);
}

std::optional<Identity> identityOf(const QString& path)
{
    struct statx info {};
    if (::statx(AT_FDCWD, FileName::encode(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &info) != 0)
        return std::nullopt;
    Identity identity{makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino};
    if (info.stx_mask & STATX_BTIME)
        identity.bornNs = qint64(info.stx_btime.tv_sec) * 1000000000 + info.stx_btime.tv_nsec;
    return identity;
}

} // namespace FileCalls

// ---- Status, permissions, times and folders of a name, by its bytes ----
namespace FileCalls {

namespace {

qint64 milliseconds(const statx_timestamp& time)
{
    return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

bool removeTree(const QString& path)
{
    if (kindOf(path) != Kind::Folder)
        return ::unlink(FileName::encode(path).constData()) == 0 || errno == ENOENT;
    int firstError = 0;
    for (const QString& name : names(path, Order::AsListed))
        if (!removeTree(path + u'/' + name) && firstError == 0)
            firstError = errno;
    if (::rmdir(FileName::encode(path).constData()) == 0)
        return true;
    if (firstError != 0)
        errno = firstError; // the reason the folder is not empty
    return false;
}

} // namespace

Status statusOf(const QString& path)
{
    struct statx info {};
    Status status;
    if (::statx(AT_FDCWD, FileName::encode(path).constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
        return status;
    status.kind = kindOfMode(info.stx_mode);
    status.mode = info.stx_mode & 07777;
    status.owner = info.stx_uid;
    status.device = makedev(info.stx_dev_major, info.stx_dev_minor);
    status.inode = info.stx_ino;
    status.modifiedMs = milliseconds(info.stx_mtime);
    if (info.stx_mask & STATX_BTIME)
        status.bornMs = milliseconds(info.stx_btime);
    return status;
}

bool isAllowed(const QString& path, Access access)
{
    return ::access(FileName::encode(path).constData(), access == Access::Read ? R_OK : W_OK) == 0;
}

bool setMode(const QString& path, uint mode)
{
    return ::chmod(FileName::encode(path).constData(), mode_t(mode)) == 0;
}

bool setModifiedTime(const QString& path, qint64 msecs)
{
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(msecs / 1000), long(msecs % 1000) * 1000000}};
    return ::utimensat(AT_FDCWD, FileName::encode(path).constData(), times, 0) == 0;
}

bool makeFolders(const QString& path, uint mode)
{
    if (targetKindOf(path) == Kind::Folder)
        return true;
    const QString above = folderOf(path);
    return above != path && makeFolders(above, mode) && (makeFolder(path, mode) || targetKindOf(path) == Kind::Folder);
}

bool removeFolder(const QString& path)
{
    announce();
    return succeeded(attempt(Call::RemoveFolder, path, [&] {
        errno = ENOTDIR;
        return kindOf(path) == Kind::Folder && removeTree(path) ? 0 : -1;
    }));
}

bool removeEmptyFolder(const QString& path)
{
    return succeeded(attempt(Call::RemoveFolder, path, [&] { return ::rmdir(FileName::encode(path).constData()); }));
}

bool syncFolder(const QString& path)
{
    return succeeded(attempt(Call::SyncFolder, path, [&] {
        const int fd = ::open(FileName::encode(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return -1;
        const int synced = ::fsync(fd);
        const int error = errno;
        ::close(fd);
        errno = error;
        return synced;
    }));
}

QString realPath(const QString& path)
{
    char* real = ::realpath(FileName::encode(path).constData(), nullptr);
    if (!real)
        return {};
    const QString decoded = FileName::decode(real);
    ::free(real);
    return decoded;
}

QString folderOf(const QString& path)
{
    return folderViewOf(path).toString();
}

QString nameOf(const QString& path)
{
    return nameViewOf(path).toString();
}

QStringView folderViewOf(QStringView path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QStringView(u".") : slash == 0 ? QStringView(u"/") : path.left(slash);
}

QStringView nameViewOf(QStringView path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace FileCalls

// ---- Failed calls: faults a test chooses, and the reason an operation failed ----
namespace FileCalls {

namespace {

Fault& fault()
{
    static Fault current;
    return current;
}

thread_local FailureWatch* innermostWatch = nullptr;

} // namespace

struct FailureNote {
    static void note(int error, Call call, const QString& path)
    {
        const bool madeName = call == Call::Create || call == Call::MakeFolder || call == Call::MakeLink
                           || call == Call::LinkIn || call == Call::Link;
        for (FailureWatch* watch = innermostWatch; watch; watch = watch->m_outer) {
            if (watch->m_error == 0) {
                watch->m_error = error;
                watch->m_refusedFolder = madeName ? folderOf(path) : QString();
            }
        }
    }
};

namespace {

// The fault a test chose for the call, set into errno; else run's answer. A
// failure either way (a negative answer) is noted for the watches.
qint64 attempt(Call call, const QString& path, const std::function<qint64()>& run, bool (*isNoted)(int error))
{
    const int injected = fault() ? fault()(call, path) : 0;
    if (injected != 0)
        errno = injected;
    const qint64 answer = injected != 0 ? -1 : run();
    if (answer < 0 && (!isNoted || isNoted(errno)))
        FailureNote::note(errno, call, path);
    return answer;
}

bool succeeded(qint64 answer)
{
    return answer == 0;
}

} // namespace

void setFault(Fault f)
{
    fault() = std::move(f);
}

FailureWatch::FailureWatch() : m_outer(innermostWatch)
{
    innermostWatch = this;
}

FailureWatch::~FailureWatch()
{
    innermostWatch = m_outer;
}

QString FailureWatch::reason() const
{
    return m_error == 0 ? QString() : qt_error_string(m_error);
}

QString FailureWatch::refusal() const
{
    return m_refusedFolder.isEmpty() ? reason() : FailureLog::reasonAt(m_refusedFolder, m_error);
}

int createTemporary(QString* path)
{
    QByteArray name = FileName::encode(*path);
    const int fd = attempt(Call::Create, *path, [&] { return ::mkostemp(name.data(), O_CLOEXEC); });
    if (fd >= 0)
        *path = FileName::decode(name);
    return fd;
}

bool refusesUnnamed(int error)
{
    // ENOENT from linkIn: no /proc. A folder that is gone fails again by its name.
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}

bool isShortOfRoom(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

namespace {

bool isNotedUnlessUnnamedRefused(int error)
{
    return !refusesUnnamed(error);
}

// A lock that cannot be had leaves the work unclaimed, and the write goes on.
bool isNeverNoted(int)
{
    return false;
}

// Names tried by linkIn before it gives up: a random name is taken so rarely that
// this many taken in a row means the folder answers every name as taken.
constexpr int linkInNames = 100;

// *path with its last six characters made unique, as mkostemp makes them.
QString withUniqueEnd(const QString& path)
{
    static const QLatin1String letters("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString unique = path;
    for (qsizetype i = unique.size() - 6; i < unique.size(); ++i)
        unique[i] = letters[QRandomGenerator::global()->bounded(int(letters.size()))];
    return unique;
}

} // namespace

int createUnnamed(const QString& path)
{
    return attempt(
        Call::Create, path,
        [&] {
            return ::open(FileName::encode(folderOf(path)).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode_t(0600));
        },
        isNotedUnlessUnnamedRefused);
}

bool linkIn(int fd, QString* path)
{
    // Linking a descriptor needs a privilege; linking its /proc entry does not.
    const QByteArray unnamed = "/proc/self/fd/" + QByteArray::number(fd);
    for (int tried = 0; tried < linkInNames; ++tried) {
        const QString named = withUniqueEnd(*path);
        const qint64 answer = attempt(
            Call::LinkIn, named,
            [&] {
                return ::linkat(AT_FDCWD, unnamed.constData(), AT_FDCWD, FileName::encode(named).constData(),
                                AT_SYMLINK_FOLLOW);
            },
            isNotedUnlessUnnamedRefused);
        if (answer == 0) {
            *path = named;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false; // errno is EEXIST's
}

bool lock(int fd, const QString& path)
{
    return succeeded(attempt(
        Call::Lock, path,
        [&] {
            int locked;
            do
                locked = ::flock(fd, LOCK_EX);
            while (locked != 0 && errno == EINTR);
            return locked;
        },
        isNeverNoted));
}

int createNew(const QString& path, uint mode)
{
    return attempt(Call::Create, path, [&] {
        return ::open(FileName::encode(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(mode));
    });
}

bool write(int fd, const QByteArray& bytes, const QString& path)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 wrote = attempt(Call::Write, path, [&] {
            ssize_t n;
            do
                n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            while (n < 0 && errno == EINTR);
            return qint64(n);
        });
        if (wrote < 0)
            return false;
        done += wrote;
    }
    return true;
}

bool sync(int fd, const QString& path)
{
    return succeeded(attempt(Call::Sync, path, [&] { return ::fsync(fd); }));
}

bool makeFolder(const QString& path, uint mode)
{
    return succeeded(
        attempt(Call::MakeFolder, path, [&] { return ::mkdir(FileName::encode(path).constData(), mode_t(mode)); }));
}

bool makeLink(const QString& target, const QString& path)
{
    return succeeded(attempt(Call::MakeLink, path, [&] {
        return ::symlink(FileName::encode(target).constData(), FileName::encode(path).constData());
    }));
}

} // namespace FileCalls
