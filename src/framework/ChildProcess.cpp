/*
 * Runs one child program at a time, each on a fresh QProcess, keeps its output up to a limit and
 * reports its end through finished(). Each start or kill bumps m_run and detaches the old process,
 * so its signals no longer arrive. A queued failure report checks the run number before it is
 * emitted.
 */
#include "framework/ChildProcess.h"

#include <QProcessEnvironment>
#include <QTimer>

#include <algorithm>

namespace {

QProcessEnvironment environmentWith(const QStringList& variables)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& variable : variables) {
        // Entries without '=', or with an empty name (equals at 0), are skipped.
        const qsizetype equals = variable.indexOf(QLatin1Char('='));
        if (equals > 0)
            environment.insert(variable.left(equals), variable.mid(equals + 1));
    }
    return environment;
}

} // namespace

ChildProcess::ChildProcess(QObject* parent) : QObject(parent) {}

ChildProcess::~ChildProcess()
{
    kill();
}

void ChildProcess::setEnvironment(const QStringList& variables)
{
    m_variables = variables;
}

void ChildProcess::setInput(const QByteArray& input)
{
    m_input = input;
}

void ChildProcess::start(const QString& program, const QStringList& arguments)
{
    kill();
    m_output.clear();
    m_exitCode = -1;
    // A new process for every run: nothing an ended one still reports can reach this one.
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->setStandardErrorFile(QProcess::nullDevice());
    // Without input the child reads the null device, so it never waits on an open standard input.
    if (m_input.isEmpty())
        m_process->setStandardInputFile(QProcess::nullDevice());
    if (!m_variables.isEmpty())
        m_process->setProcessEnvironment(environmentWith(m_variables));
    connect(m_process, &QProcess::readyReadStandardOutput, this, &ChildProcess::readOutput);
    connect(m_process, &QProcess::finished, this, &ChildProcess::ended);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        qWarning("%s: %s", qUtf8Printable(m_process->program()), qUtf8Printable(m_process->errorString()));
        finishAsFailed();
    });
    m_process->start(program, arguments);
    // start() can report a failure to start before it returns; the handler's stop() then clears
    // m_process.
    if (!m_input.isEmpty() && m_process) {
        // Kept by the process until the program has started, then written.
        m_process->write(m_input);
        m_process->closeWriteChannel();
    }
}

void ChildProcess::kill()
{
    ++m_run;
    stop();
}

void ChildProcess::stop()
{
    if (!m_process)
        return;
    QProcess* process = m_process;
    m_process = nullptr;
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        // Waits up to three seconds for the killed process to end before it is deleted later.
        process->waitForFinished(3000);
    }
    process->deleteLater();
}

bool ChildProcess::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

void ChildProcess::finishAsFailed()
{
    stop();
    m_exitCode = -1;
    const quint64 run = m_run;
    // Always later, never inside the call that started the run.
    QTimer::singleShot(0, this, [this, run] {
        if (run == m_run)
            emit finished(-1);
    });
}

void ChildProcess::readOutput()
{
    const QByteArray chunk = m_process->readAllStandardOutput();
    // With no limit each chunk is kept whole; otherwise only what fits: with a limit of 100 and 90
    // kept, 10 bytes of a 30-byte chunk are kept, while all 30 are still emitted.
    const qint64 room = m_outputLimit < 0 ? chunk.size() : std::max<qint64>(0, m_outputLimit - m_output.size());
    m_output += chunk.left(room);
    emit outputReady(chunk);
}

void ChildProcess::ended(int exitCode, QProcess::ExitStatus status)
{
    // Takes what output is left before the process is stopped and deleted.
    readOutput();
    m_exitCode = status == QProcess::NormalExit ? exitCode : -1;
    stop();
    emit finished(m_exitCode);
}
