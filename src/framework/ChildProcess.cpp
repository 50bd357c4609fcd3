#include "framework/ChildProcess.h"

#include <QProcessEnvironment>

ChildProcess::ChildProcess(QObject* parent) : QObject(parent)
{
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardErrorFile(QProcess::nullDevice());
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &ChildProcess::readOutput);
    connect(&m_process, &QProcess::finished, this, &ChildProcess::ended);
    connect(&m_process, &QProcess::errorOccurred, this, &ChildProcess::failedToStart);
}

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

bool ChildProcess::start(const QString& program, const QStringList& arguments)
{
    if (isRunning())
        return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& variable : m_variables) {
        const qsizetype equals = variable.indexOf(QLatin1Char('='));
        if (equals > 0)
            environment.insert(variable.left(equals), variable.mid(equals + 1));
    }
    m_process.setProcessEnvironment(environment);
    m_output.clear();
    m_killed = false;
    m_process.start(program, arguments);
    if (!m_process.waitForStarted())
        return false;   // errorOccurred has reported it
    m_process.write(m_input);
    m_process.closeWriteChannel();
    return true;
}

void ChildProcess::kill()
{
    if (!isRunning())
        return;
    m_killed = true;
    m_process.kill();
    m_process.waitForFinished(3000);
}

bool ChildProcess::isRunning() const
{
    return m_process.state() != QProcess::NotRunning;
}

void ChildProcess::readOutput()
{
    const QByteArray chunk = m_process.readAllStandardOutput();
    m_output += chunk;
    emit outputReady(chunk);
}

void ChildProcess::ended(int exitCode, QProcess::ExitStatus status)
{
    if (m_killed)
        return;
    readOutput();
    emit finished(status == QProcess::NormalExit ? exitCode : -1);
}

void ChildProcess::failedToStart(QProcess::ProcessError error)
{
    if (error != QProcess::FailedToStart)
        return;
    qWarning("%s: %s", qUtf8Printable(m_process.program()), qUtf8Printable(m_process.errorString()));
    emit finished(-1);
}
