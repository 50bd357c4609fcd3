#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QStringList>

// The one service for child programs, never run through a shell: a program and its
// argument list, an environment (the current one with the given variables set),
// optional bytes on its standard input, its standard output streamed as it comes
// and kept up to a limit. Starting returns at once; finished() comes later on the
// event loop, also when the program could not be started. Starting again, kill()
// and destroying the object end a run still going, which then reports nothing.
class ChildProcess : public QObject {
    Q_OBJECT
public:
    explicit ChildProcess(QObject* parent = nullptr);
    ~ChildProcess() override;

    // "NAME=value" entries that replace or add to the inherited environment.
    void setEnvironment(const QStringList& variables);
    void setInput(const QByteArray& input);
    // Output beyond this many bytes is still streamed, but not kept by output().
    void setOutputLimit(qint64 bytes) { m_outputLimit = bytes; }

    // Starts program (a path or a name looked up on PATH) with arguments.
    void start(const QString& program, const QStringList& arguments);
    void kill();
    bool isRunning() const;

    QByteArray output() const { return m_output; }
    // The exit code of the last run; -1 when it could not be started, did not exit
    // normally or has not ended.
    int exitCode() const { return m_exitCode; }

signals:
    void outputReady(const QByteArray& chunk);
    void finished(int exitCode);

protected:
    // Reports the run as one that could not be started, later on the event loop.
    void finishAsFailed();

private:
    // Ends the process without a report; a failure already reported still comes.
    void stop();
    void readOutput();
    void ended(int exitCode, QProcess::ExitStatus status);

    QProcess* m_process = nullptr;
    QStringList m_variables;
    QByteArray m_input;
    QByteArray m_output;
    qint64 m_outputLimit = -1; // none
    int m_exitCode = -1;
    quint64 m_run = 0; // counts starts and kills, so a late report of an ended run is dropped
};
