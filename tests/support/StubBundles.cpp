/*
 * Builds fake application bundles in a folder, each holding a fresh copy of the stub program, and
 * reads back Resources/launches.log. Each start of a stub has a tab-separated line there that
 * begins with its pid, and each quit request has a line beginning "quit ". The setters only write
 * small files into Resources: quit-delay, read-at-start and lock-at-quit. killStubs ends this
 * test's stubs and waits until they have ended, and ForeignStub runs one under an environment from
 * outside the test for as long as it lives.
 */
#include "StubBundles.h"

#include "HeldProcesses.h"
#include "StubWatch.h"
#include "platform/Bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>

namespace {

QString resources(const QString& bundle)
{
    return bundle + QStringLiteral("/Contents/Resources");
}

void writeText(const QString& path, const QString& text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
}

// An entry with an empty value is left out whole. Keys and values are escaped, so a name holding &
// or < keeps the XML well formed.
QString plistWith(const QList<QPair<QString, QString>>& entries)
{
    QString body;
    for (const auto& [key, value] : entries) {
        if (!value.isEmpty())
            body += QStringLiteral("\t<key>%1</key>\n\t<string>%2</string>\n")
                        .arg(key.toHtmlEscaped(), value.toHtmlEscaped());
    }
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                          "<plist version=\"1.0\">\n<dict>\n%1</dict>\n</plist>\n")
        .arg(body);
}

// A bundle whose stub never wrote a log reads as no lines; blank lines are dropped.
QStringList logLines(const QString& bundle)
{
    QFile file(resources(bundle) + QStringLiteral("/launches.log"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

QString uniqueCreatorCode()
{
    // The pid modulo 46656 is written in base 36 with three digits, e.g. pid 46700 gives 44, so
    // "t018". Pids that differ by a multiple of 46656 share a code.
    return QStringLiteral("t%1").arg(QCoreApplication::applicationPid() % 46656, 3, 36, QLatin1Char('0'));
}

QString makeStubBundle(const QString& folder, const StubBundle& stub)
{
    const QString bundle = folder + QLatin1Char('/') + stub.name + QStringLiteral(".app");
    // Runs of spaces are collapsed, then removed, e.g. "My  Stub App" gives "MyStubApp".
    // Info.plist names the same file that is copied below.
    const QString executable = stub.name.simplified().remove(QLatin1Char(' '));
    QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
    QDir().mkpath(resources(bundle));
    // Without a given PkgInfo, it is "APPL" followed by the creator code.
    writeText(bundle + QStringLiteral("/Contents/PkgInfo"),
              stub.pkgInfo.isEmpty() ? QStringLiteral("APPL") + stub.creator : stub.pkgInfo);
    writeText(bundle + QStringLiteral("/Contents/Info.plist"),
              plistWith({{QStringLiteral("CFBundleIdentifier"), stub.identifier},
                         {QStringLiteral("CFBundleExecutable"), executable},
                         {QStringLiteral("CFBundleShortVersionString"), stub.shortVersion}}));
    if (!stub.versionPlistVersion.isEmpty())
        writeText(bundle + QStringLiteral("/Contents/version.plist"),
                  plistWith({{QStringLiteral("CFBundleShortVersionString"), stub.versionPlistVersion}}));
    const QString target = bundle + QStringLiteral("/Contents/MacOS/") + executable;
    // QFile::copy does not overwrite an existing file, so the old copy is removed first.
    QFile::remove(target);
    QFile::copy(QStringLiteral(SHV_STUB_APP), target);
    return bundle;
}

// The pid field is dropped, so each entry holds only the arguments that start got.
QList<QStringList> stubLaunches(const QString& bundle)
{
    QList<QStringList> launches;
    for (const QString& line : logLines(bundle)) {
        if (!line.startsWith(QLatin1String("quit ")))
            launches.append(line.split(QLatin1Char('\t')).mid(1));
    }
    return launches;
}

bool startStub(const QString& bundle, const QStringList& documents)
{
    // Launches already logged are counted first, so that a previous run's lines do not count as
    // this start.
    const qsizetype before = stubLaunches(bundle).size();
    return Bundle::launch(bundle, documents) && waitUntil([&] { return stubLaunches(bundle).size() > before; });
}

bool startStubUnseen(const QString& bundle)
{
    const qsizetype before = stubLaunches(bundle).size();
    // Started directly, not through Bundle::launch.
    if (!QProcess::startDetached(Bundle::executable(bundle), {}))
        return false;
    return waitQuietlyUntil([&] { return stubLaunches(bundle).size() > before; });
}

int stubQuitRequests(const QString& bundle)
{
    int count = 0;
    for (const QString& line : logLines(bundle))
        count += line.startsWith(QLatin1String("quit ")) ? 1 : 0;
    return count;
}

void setStubQuitDelay(const QString& bundle, int delayMs)
{
    // A negative delay writes "refuse", e.g. -1 gives "refuse" and 250 gives "250".
    // setStubQuitGate writes the same file, so the later of the two calls wins.
    writeText(resources(bundle) + QStringLiteral("/quit-delay"),
              delayMs < 0 ? QStringLiteral("refuse") : QString::number(delayMs));
}

void setStubQuitGate(const QString& bundle, const QString& gate)
{
    writeText(resources(bundle) + QStringLiteral("/quit-delay"), QStringLiteral("after ") + gate);
}

void readAtStart(const QString& bundle, const QString& file)
{
    writeText(resources(bundle) + QStringLiteral("/read-at-start"), file);
}

void lockAtQuit(const QString& bundle, const QString& file)
{
    writeText(resources(bundle) + QStringLiteral("/lock-at-quit"), file);
}

// Only the path is made here; nothing is written.
QString seenAtStart(const QString& bundle)
{
    return resources(bundle) + QStringLiteral("/seen-at-start");
}

void killStubs(const QString& bundle)
{
    // The log names every stub that has begun, and /proc every process; one launched a
    // moment ago may not have written its line yet, but already runs the bundle's
    // program. An id is killed only while it runs that program (or a copy of it since
    // replaced) under this test.
    QList<qint64> pids;
    for (const QString& line : logLines(bundle)) {
        if (!line.startsWith(QLatin1String("quit ")))
            pids << line.section(QLatin1Char('\t'), 0, 0).toLongLong();
    }
    // Entries of /proc that are not numbers read as 0, which killIf turns down.
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        pids << pid.toLongLong();
    const QString program = Bundle::executable(bundle);
    const auto isOurStub = [&program](qint64 pid) {
        // The kernel adds " (deleted)" to the link of a program file removed since it started, as
        // makeStubBundle does when it copies the stub anew.
        const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
        return !program.isEmpty() && (exe == program || exe == program + QStringLiteral(" (deleted)"))
            && startedUnderThisTest(pid);
    };
    HeldProcesses killed;
    for (const qint64 pid : pids) {
        // Checked first so that no pidfd is opened for an unrelated process, then again once held.
        // A pid found in both the log and /proc is killed once.
        if (isOurStub(pid))
            killed.killIf(pid, isOurStub);
    }
    // Gone only once they have ended: a launch right after would otherwise find the
    // bundle still running and start nothing.
    waitUntil([&killed] { return killed.allEnded(); });
}

ForeignStub::ForeignStub(const QString& bundle) : m_bundle(bundle)
{
    m_process.setProcessEnvironment(environmentOutsideThisTest());
    m_process.start(Bundle::executable(bundle), {});
}

ForeignStub::~ForeignStub()
{
    // Killed and waited for, so the process does not outlive the object.
    m_process.kill();
    m_process.waitForFinished();
}

bool ForeignStub::isRunning() const
{
    // Running counts only once the stub has logged a line with its own pid.
    const QString started = QString::number(m_process.processId());
    const QStringList lines = logLines(m_bundle);
    return m_process.state() == QProcess::Running && std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
               return line.section(QLatin1Char('\t'), 0, 0) == started;
           });
}
