/*
 * Runs one program at a time through an owned QProcess. Execute silently ends any earlier run,
 * resets the result and the code, wires output, finish and start-failure handling, then starts.
 * Output is gathered up to resultLimit. finished stores the exit code, tears the process down and
 * emits Completed. stopQuietly disconnects before it kills, so a replaced or destroyed run never
 * reports.
 */
#include "platform/Shell.h"

#include <QTimer>

Shell::Shell(QObject* parent) : QObject(parent) {}

Shell::~Shell()
{
    stopQuietly();
}

void Shell::Execute(const QString& program, const QStringList& arguments)
{
    stopQuietly();
    m_result.clear();
    m_errorCode = -1;
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    // With standard input empty and standard error discarded, the child cannot wait for input or
    // block on a full error pipe.
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    QProcess* process = m_process;
    connect(process, &QProcess::readyReadStandardOutput, this, &Shell::collect);
    connect(process, &QProcess::finished, this, &Shell::finished);
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // Only a failure to start completes here, and only for the current process; crashes arrive
        // through finished.
        if (error == QProcess::FailedToStart && process == m_process)
            completeAsFailed();
    });
    process->start(program, arguments, QIODevice::ReadOnly);
}

bool Shell::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

void Shell::completeAsFailed()
{
    stopQuietly();
    m_errorCode = -1;
    // Always later, on the event loop, never inside the call that started the run.
    QTimer::singleShot(0, this, &Shell::Completed);
}

void Shell::collect()
{
    const QByteArray bytes = m_process->readAllStandardOutput();
    // Output past the limit is read and dropped. For example, with 65,000 bytes kept and 4,096
    // read, 536 are kept; once full, nothing more is kept.
    m_result.append(bytes.left(qMax<qint64>(0, resultLimit - m_result.size())));
}

void Shell::finished(int exitCode, QProcess::ExitStatus status)
{
    collect();
    m_errorCode = status == QProcess::NormalExit ? exitCode : -1;
    stopQuietly();
    emit Completed();
}

void Shell::stopQuietly()
{
    if (!m_process)
        return;
    QProcess* process = m_process;
    m_process = nullptr;
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(1000);
    }
    // deleteLater, since this may run inside one of the process's own signals.
    process->deleteLater();
}
