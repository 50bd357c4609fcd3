#include "platform/ProcessList.h"

#include "platform/Bundle.h"
#include "platform/WindowSystem.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace ProcessList {
namespace {

QString readExecutableLink(const QString& procDir)
{
    QString target = QFile::symLinkTarget(procDir + QStringLiteral("/exe"));
    const QLatin1String deleted(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

QStringList commandLine(const QString& procDir)
{
    QFile file(procDir + QStringLiteral("/cmdline"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList args;
    for (const QByteArray& arg : file.readAll().split('\0'))
        args.append(QFile::decodeName(arg));
    return args;
}

// The bundle a process belongs to: its executable's, or for an interpreter running
// a script, the one of its first argument.
QString bundleOfProcess(const QString& procDir)
{
    QString bundle = Bundle::bundleOfExecutable(readExecutableLink(procDir));
    if (!bundle.isEmpty())
        return bundle;
    const QStringList args = commandLine(procDir);
    for (qsizetype i = 0; i < qMin<qsizetype>(args.size(), 2) && bundle.isEmpty(); ++i) {
        if (args[i].startsWith(QLatin1Char('/')))
            bundle = Bundle::bundleOfExecutable(args[i]);
    }
    return bundle;
}

bool ownedByUser(const QString& procDir)
{
    struct stat info {};
    return ::stat(QFile::encodeName(procDir).constData(), &info) == 0 && info.st_uid == ::getuid();
}

// The reading of the living snapshot, if it has one, and the thread that may use it.
struct SnapshotState {
    QThread* thread = nullptr;
    std::optional<QList<RunningProcess>> reading;
    QMetaObject::Connection loopRan;
};
std::optional<SnapshotState> snapshot;

QList<RunningProcess> readProcesses();

QList<RunningProcess> filtered(bool (*keep)(const RunningProcess&, const QString&),
                               const QString& wanted)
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
    QHash<QString, QString> creators; // bundle -> creator code, read once per bundle
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    QList<qint64> pids;
    for (const QString& entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (ok && pid > 0)
            pids.append(pid);
    }
    std::sort(pids.begin(), pids.end());
    for (const qint64 pid : pids) {
        const QString procDir = QStringLiteral("/proc/%1").arg(pid);
        if (!ownedByUser(procDir))
            continue;
        const QString bundle = bundleOfProcess(procDir);
        if (bundle.isEmpty())
            continue;
        if (!creators.contains(bundle))
            creators.insert(bundle, Bundle::creatorCode(bundle));
        result.append({pid, bundle, creators.value(bundle), Bundle::displayName(bundle)});
    }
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

Snapshot::~Snapshot()
{
    if (!m_first)
        return;
    QObject::disconnect(snapshot->loopRan);
    snapshot.reset();
}

void forgetReading()
{
    if (snapshot)
        snapshot->reading.reset();
}

QList<RunningProcess> processes()
{
    if (!snapshot || snapshot->thread != QThread::currentThread())
        return readProcesses();
    if (!snapshot->reading)
        snapshot->reading = readProcesses();
    return *snapshot->reading;
}

QList<RunningProcess> processesOfCreator(const QString& code)
{
    if (code.isEmpty())
        return {};
    return filtered([](const RunningProcess& p, const QString& c) {
        return p.creator.compare(c, Qt::CaseInsensitive) == 0;
    }, code);
}

QList<RunningProcess> processesOfBundle(const QString& bundle)
{
    return filtered([](const RunningProcess& p, const QString& b) {
        return p.bundle == QDir::cleanPath(b);
    }, bundle);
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
    const QString procDir = QStringLiteral("/proc/%1").arg(pid);
    const QString bundle = bundleOfProcess(procDir);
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
