#include "platform/ProcessList.h"

#include "framework/FileName.h"
#include "framework/WorkAhead.h"
#include "platform/Bundle.h"
#include "platform/WindowSystem.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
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

// The process's executable: none for a process that runs no program (a kernel thread,
// a zombie), "" for one whose program cannot be told.
std::optional<QString> executablePath(const ProcessFolder& process)
{
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    for (;;) {
        const ssize_t length = ::readlinkat(process.parentFd, process.file("exe").constData(), target.data(),
                                            target.size());
        if (length < 0)
            return errno == ENOENT ? std::nullopt : std::optional(QString());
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
    const std::optional<QString> executable = executablePath(process);
    if (!executable)
        return {};
    QString bundle = Bundle::bundleOfExecutable(*executable);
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

// The table the questions are answered from, when a test has narrowed it.
std::function<bool(qint64)> tableFilter;

// The outermost snapshot living now, if any.
std::atomic<Snapshot*> living = nullptr;
// How many times the program started or stopped a process, or an event loop woke
// while a snapshot lived: a reading is good while the count is the one it began at.
std::atomic<quint64> changes = 0;

// Whatever was read before now may no longer hold.
void forgetReadings()
{
    ++changes;
}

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
        if (bundle.isEmpty() || (tableFilter && !tableFilter(pid)))
            continue;
        if (!creators.contains(bundle))
            creators.insert(bundle, Bundle::creatorCode(bundle));
        result.append({pid, bundle, creators.value(bundle), Bundle::displayName(bundle)});
    }
    ::closedir(proc);
    return result;
}

// Qt names the call that failed before the system's text ("execv: Permission
// denied"); the user is told the system's text.
QString systemText(const QString& failure)
{
    const qsizetype colon = failure.indexOf(QLatin1String(": "));
    return colon < 0 ? failure : failure.mid(colon + 2);
}

} // namespace

Snapshot::Snapshot() : m_first(!living)
{
    if (!m_first)
        return;
    living = this;
    m_thread = QThread::currentThread();
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        m_loopWoke = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, &forgetReadings);
}

Snapshot::Snapshot(Look& look) : Snapshot()
{
    Look taken = std::exchange(look, Look());
    if (m_first)
        m_look = std::move(taken);
}

Snapshot::~Snapshot()
{
    if (!m_first)
        return;
    QObject::disconnect(m_loopWoke);
    living = nullptr;
}

Look Snapshot::look() const
{
    const Snapshot* outermost = living;
    return outermost && outermost->m_look.good() ? outermost->m_look : Look();
}

const QList<RunningProcess>& Snapshot::reading()
{
    if (!m_look.good())
        m_look = Look::readNow();
    return m_look.m_reading.get();
}

// Where no thread can be had, /proc is read when the look is first taken.
Look Look::begin()
{
    Look look;
    look.m_changesBefore = changes;
    look.m_reading = WorkAhead::begin(&readProcesses);
    return look;
}

Look Look::readNow()
{
    Look look;
    look.m_changesBefore = changes;
    std::promise<QList<RunningProcess>> read;
    read.set_value(readProcesses());
    look.m_reading = read.get_future().share();
    return look;
}

bool Look::good() const
{
    return m_reading.valid() && m_changesBefore == changes;
}

std::optional<QList<RunningProcess>> Look::take()
{
    const Look taken = std::exchange(*this, Look());
    if (!taken.good())
        return std::nullopt;
    return taken.m_reading.get();
}

QList<RunningProcess> processes()
{
    Snapshot* outermost = living;
    if (!outermost || outermost->m_thread != QThread::currentThread())
        return readProcesses();
    return outermost->reading();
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

void setTableFilter(std::function<bool(qint64 pid)> belongs)
{
    tableFilter = std::move(belongs);
}

void whenGone(std::function<bool()> isRunning, int limitMs, QObject* context, std::function<void(bool gone)> done)
{
    if (!isRunning()) {
        done(true);
        return;
    }
    QElapsedTimer clock;
    clock.start();
    auto* poll = new QTimer(context);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll,
                     [poll, isRunning = std::move(isRunning), limitMs, clock, done = std::move(done)] {
                         const bool gone = !isRunning();
                         if (!gone && clock.elapsed() < limitMs)
                             return;
                         poll->stop();
                         poll->deleteLater();
                         done(gone);
                     });
    poll->start();
}

bool waitUntilGone(const std::function<bool()>& isRunning, int limitMs)
{
    std::optional<bool> gone;
    QEventLoop loop;
    whenGone(isRunning, limitMs, &loop, [&](bool answer) {
        gone = answer;
        loop.quit();
    });
    if (!gone)
        loop.exec();
    return *gone;
}

bool isRunning(const QString& code)
{
    return !processesOfCreator(code).isEmpty();
}

bool isBundleRunning(const QString& bundle)
{
    return !processesOfBundle(bundle).isEmpty();
}

bool startDetached(const QString& program, const QStringList& arguments, QString* why)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(QDir::homePath());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const bool started = process.startDetached();
    forgetReadings();
    if (!started && why)
        *why = systemText(process.errorString());
    return started;
}

bool requestQuit(const QList<RunningProcess>& targets)
{
    bool allSent = true;
    for (const RunningProcess& p : targets) {
        // A process that has gone meanwhile needs no request.
        if (::kill(pid_t(p.pid), SIGTERM) != 0 && errno != ESRCH)
            allSent = false;
    }
    forgetReadings();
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
