#include "platform/ProcessList.h"

#include "framework/FileName.h"
#include "platform/Bundle.h"
#include "platform/WindowSystem.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ProcessList {
namespace {

// A process's folder in /proc: its pid relative to an open /proc, or its whole
// path beside AT_FDCWD.
struct ProcessFolder {
    int parentFd = AT_FDCWD;
    QByteArray name;

    QByteArray file(const char* entry) const { return name + '/' + entry; }
};

bool ownedBy(const ProcessFolder& process, uid_t user)
{
    struct stat info {};
    return ::fstatat(process.parentFd, process.name.constData(), &info, 0) == 0 && info.st_uid == user;
}

QString executablePath(const ProcessFolder& process)
{
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    for (;;) {
        const ssize_t length = ::readlinkat(process.parentFd, process.file("exe").constData(), target.data(),
                                            target.size());
        if (length < 0)
            return {};
        if (length < target.size()) {
            target.truncate(length);
            break;
        }
        target.resize(target.size() * 2);
    }
    const QByteArray deleted(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target.startsWith('/') ? FileName::decode(target) : QString();
}

// The first two arguments of the process's command line: read only as far as they go.
QStringList leadingArguments(const ProcessFolder& process)
{
    const int fd = ::openat(process.parentFd, process.file("cmdline").constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray line;
    char buffer[4096];
    while (line.count('\0') < 2) {
        const ssize_t length = ::read(fd, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            break;
        line.append(buffer, length);
    }
    ::close(fd);
    QStringList args;
    for (const QByteArray& arg : line.split('\0').mid(0, 2))
        args.append(FileName::decode(arg));
    return args;
}

// The bundle a process belongs to: its executable's, or for an interpreter running
// a script, the one of its first argument.
QString bundleOfProcess(const ProcessFolder& process)
{
    QString bundle = Bundle::bundleOfExecutable(executablePath(process));
    if (!bundle.isEmpty())
        return bundle;
    for (const QString& arg : leadingArguments(process)) {
        if (arg.startsWith(QLatin1Char('/')))
            bundle = Bundle::bundleOfExecutable(arg);
        if (!bundle.isEmpty())
            break;
    }
    return bundle;
}

// The processes' ids, in order, from an open /proc.
QList<qint64> processIds(DIR* proc)
{
    QList<qint64> pids;
    while (const dirent* entry = ::readdir(proc)) {
        bool ok = false;
        const qint64 pid = QByteArrayView(entry->d_name).toLongLong(&ok);
        if (ok && pid > 0)
            pids.append(pid);
    }
    std::sort(pids.begin(), pids.end());
    return pids;
}

// The reading of the living snapshot, if it has one, and the thread that may use it.
struct SnapshotState {
    QThread* thread = nullptr;
    std::optional<QList<RunningProcess>> reading;
    Look look; // taken at the first question
    QMetaObject::Connection loopRan;
};
std::optional<SnapshotState> snapshot;
// How many times a reading was voided: a kept reading is good while the count is
// still the one it was taken at.
quint64 readingsVoided = 0;

QList<RunningProcess> readProcesses();

QList<RunningProcess> filtered(bool (*keep)(const RunningProcess&, const QString&), const QString& wanted)
{
    QList<RunningProcess> result;
    for (const RunningProcess& p : processes()) {
        if (keep(p, wanted))
            result.append(p);
    }
    return result;
}

QList<RunningProcess> readProcesses()
{
    QList<RunningProcess> result;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return result;
    const int procFd = ::dirfd(proc);
    const uid_t user = ::getuid();
    QHash<QString, QString> creators; // bundle -> creator code, read once per bundle
    for (const qint64 pid : processIds(proc)) {
        const ProcessFolder process{procFd, QByteArray::number(pid)};
        if (!ownedBy(process, user))
            continue;
        const QString bundle = bundleOfProcess(process);
        if (bundle.isEmpty())
            continue;
        if (!creators.contains(bundle))
            creators.insert(bundle, Bundle::creatorCode(bundle));
        result.append({pid, bundle, creators.value(bundle), Bundle::displayName(bundle)});
    }
    ::closedir(proc);
    return result;
}

} // namespace

Snapshot::Snapshot() : m_first(!snapshot)
{
    if (!m_first)
        return;
    snapshot.emplace();
    snapshot->thread = QThread::currentThread();
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        snapshot->loopRan = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, &forgetReading);
}

Snapshot::Snapshot(Look& look) : Snapshot()
{
    Look taken = std::exchange(look, Look());
    if (m_first)
        snapshot->look = std::move(taken);
}

Snapshot::~Snapshot()
{
    if (!m_first)
        return;
    QObject::disconnect(snapshot->loopRan);
    snapshot.reset();
}

Look Snapshot::look() const
{
    if (!snapshot)
        return {};
    if (!snapshot->reading)
        return snapshot->look; // nothing asked yet: the look it was made from, if any
    Look handed;
    handed.m_voidedBefore = readingsVoided;
    handed.m_processes = snapshot->reading;
    return handed;
}

// Where no thread can be had, /proc is read when the look is first taken.
Look Look::begin()
{
    Look look;
    look.m_voidedBefore = readingsVoided;
    look.m_reading = std::async(std::launch::async | std::launch::deferred, &readProcesses).share();
    return look;
}

std::optional<QList<RunningProcess>> Look::take()
{
    const Look taken = std::exchange(*this, Look());
    if (taken.m_voidedBefore != readingsVoided)
        return std::nullopt;
    if (taken.m_reading.valid())
        return taken.m_reading.get();
    return taken.m_processes;
}

void forgetReading()
{
    ++readingsVoided;
    if (snapshot)
        snapshot->reading.reset();
}

QList<RunningProcess> processes()
{
    if (!snapshot || snapshot->thread != QThread::currentThread())
        return readProcesses();
    if (!snapshot->reading)
        snapshot->reading = snapshot->look.take();
    if (!snapshot->reading)
        snapshot->reading = readProcesses();
    return *snapshot->reading;
}

QList<RunningProcess> processesOfCreator(const QString& code)
{
    if (code.isEmpty())
        return {};
    return filtered([](const RunningProcess& p,
                       const QString& c) { return p.creator.compare(c, Qt::CaseInsensitive) == 0; },
                    code);
}

QList<RunningProcess> processesOfBundle(const QString& bundle)
{
    return filtered([](const RunningProcess& p, const QString& b) { return p.bundle == QDir::cleanPath(b); }, bundle);
}

QList<RunningProcess> processesNamed(const QString& name)
{
    return filtered([](const RunningProcess& p, const QString& n) { return p.name == n; }, name);
}

bool waitUntilGone(const std::function<bool()>& isRunning, int limitMs)
{
    if (!isRunning())
        return true;
    QElapsedTimer clock;
    clock.start();
    bool gone = false;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        gone = !isRunning();
        if (gone || clock.elapsed() >= limitMs)
            loop.quit();
    });
    poll.start();
    loop.exec();
    return gone;
}

bool isRunning(const QString& code)
{
    return !processesOfCreator(code).isEmpty();
}

bool isBundleRunning(const QString& bundle)
{
    return !processesOfBundle(bundle).isEmpty();
}

bool requestQuit(const QList<RunningProcess>& targets)
{
    forgetReading();
    bool allSent = true;
    for (const RunningProcess& p : targets) {
        // A process that has gone meanwhile needs no request.
        if (::kill(pid_t(p.pid), SIGTERM) != 0 && errno != ESRCH)
            allSent = false;
    }
    return allSent;
}

RunningProcess frontProcess()
{
    const qint64 pid = WindowSystem::instance().activeProcess();
    if (pid <= 0)
        return {};
    const QString bundle = bundleOfProcess({AT_FDCWD, "/proc/" + QByteArray::number(pid)});
    if (bundle.isEmpty())
        return {};
    return {pid, bundle, Bundle::creatorCode(bundle), Bundle::displayName(bundle)};
}

void bringToFront(const QList<RunningProcess>& targets)
{
    for (const RunningProcess& p : targets)
        WindowSystem::instance().activateProcess(p.pid);
}

void bringToFront(const QString& bundle)
{
    bringToFront(processesOfBundle(bundle));
}

}
