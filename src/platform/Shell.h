#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QStringList>

// An asynchronous child process: a program and its argument list, never a command
// line for a shell. Execute returns at once; Completed is emitted on the event loop
// when the program has ended, and also when it could not be started. The program's
// standard output is kept up to resultLimit bytes; the rest is read and dropped, so
// a talkative program never blocks and never grows the memory without bound.
class Shell : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 resultLimit = 64 * 1024;

    explicit Shell(QObject* parent = nullptr);
    ~Shell() override;

    // Starts the program; a run that is still going is ended first, unreported.
    void Execute(const QString& program, const QStringList& arguments);
    bool isRunning() const;

    QByteArray Result() const { return m_result; }
    // The exit status; -1 when the program could not be started or did not exit.
    int ErrorCode() const { return m_errorCode; }

signals:
    void Completed();

protected:
    // Reports a run that could not be started, as a program that fails to start is.
    void completeAsFailed();

private:
    void collect();
    void finished(int exitCode, QProcess::ExitStatus status);
    void stopQuietly();

    QProcess* m_process = nullptr;
    QByteArray m_result;
    int m_errorCode = -1;
};
