/*
 * Runs at most one QProcess at a time, owned by the Shell. m_process names the current process,
 * and every handler checks that its own process is still the current one. A process that has been
 * closed or replaced is therefore never reported. finish() offers any output still waiting before
 * it signals completion. close() kills the process without waiting and deletes it once it has
 * finished.
 */
#include "framework/Shell.h"

#include <QProcess>

Shell::Shell(QObject* parent) : QObject(parent) {}

Shell::~Shell()
{
    close();
}

void Shell::execute(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    close();
    auto* process = new QProcess(this);
    m_process = process;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessEnvironment(environment);
    // With the null device as input, a child that reads its standard input gets end of file at
    // once.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::readyReadStandardOutput, this, &Shell::dataAvailable);
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        if (process == m_process)
            finish(status == QProcess::NormalExit ? exitCode : -1);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // Only a failure to start ends the run here; other errors are followed by finished().
        if (error == QProcess::FailedToStart && process == m_process)
            finish(-1);
    });
    process->start(QIODevice::ReadOnly);
}

QByteArray Shell::readOutput()
{
    return m_process ? m_process->readAllStandardOutput() : QByteArray();
}

void Shell::close()
{
    if (!m_process)
        return;
    QProcess* process = m_process;
    m_process = nullptr;
    // Removes every connection to this Shell, the lambdas above included, so nothing more is heard
    // of the process.
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // The killed process is reaped when it has gone; nothing waits for it here.
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->kill();
}

// The process's last output is still to be read: completion is reported after the
// output that arrived with it has been offered.
void Shell::finish(int exitCode)
{
    QProcess* process = m_process;
    if (process->bytesAvailable() > 0)
        emit dataAvailable();
    // A dataAvailable slot may have called close() or execute(); if it did, this process is no
    // longer the current one and its end is not reported.
    if (m_process != process)
        return;
    m_process = nullptr;
    process->disconnect(this);
    process->deleteLater();
    emit completed(exitCode);
}
