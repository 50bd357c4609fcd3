#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QProcess;

// A child process run in the background: a program with its argument list (never
// a shell), an optional environment, its standard output handed over as it
// arrives and its end reported on the main event loop. Standard error is dropped.
//
// Each execute() starts a fresh process. close() kills the running one at once and
// nothing more is heard of it: neither its remaining output nor its end.
class Shell : public QObject {
    Q_OBJECT
public:
    explicit Shell(QObject* parent = nullptr);
    ~Shell() override;

    // Starts program (found on PATH when it holds no "/"). A program that cannot be
    // started ends at once with exit code -1. A running process is closed first.
    void execute(const QString& program, const QStringList& arguments,
                 const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    // The output that has arrived since the last call.
    QByteArray readOutput();
    bool isRunning() const { return m_process != nullptr; }
    void close();

signals:
    void dataAvailable();
    void completed(int exitCode);

private:
    void finish(int exitCode);

    QProcess* m_process = nullptr;
};
