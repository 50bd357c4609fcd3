#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QStringList>

// One child program, run without a shell: a program and its argument list, an
// environment (the current one with the given variables set), optional bytes on
// its standard input, its standard output streamed as it comes. The process is
// killed by kill() and when its ChildProcess goes away; a killed child raises no
// finished().
class ChildProcess : public QObject {
    Q_OBJECT
public:
    explicit ChildProcess(QObject* parent = nullptr);
    ~ChildProcess() override;

    // "NAME=value" entries that replace or add to the inherited environment.
    void setEnvironment(const QStringList& variables);
    void setInput(const QByteArray& input);

    // Starts program (a path or a name looked up on PATH) with arguments; false when
    // one is already running.
    bool start(const QString& program, const QStringList& arguments);
    void kill();
    bool isRunning() const;
    QByteArray output() const { return m_output; }

signals:
    void outputReady(const QByteArray& chunk);
    // The exit code; -1 when the program could not be started or did not exit normally.
    void finished(int exitCode);

private:
    void readOutput();
    void ended(int exitCode, QProcess::ExitStatus status);
    void failedToStart(QProcess::ProcessError error);

    QProcess m_process;
    QStringList m_variables;
    QByteArray m_input;
    QByteArray m_output;
    bool m_killed = false;
};
