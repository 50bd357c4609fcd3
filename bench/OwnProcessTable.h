#pragma once

#include "platform/ProcessList.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <unistd.h>

// A benchmark owns its process table, as a test does: the program it times sees only
// the processes started under this benchmark, which inherit the environment entry that
// names it, never an application someone runs on the machine (a running iPhoto would
// get a question at the start and at the quit that nobody here can answer). A program
// the benchmark starts calls it too, and keeps its benchmark's entry. Called before the
// program's first question about processes.
inline void ownProcessTable()
{
    static constexpr char variable[] = "SHV_BENCH_RUN";
    if (qEnvironmentVariableIsEmpty(variable))
        qputenv(variable, QByteArray::number(qint64(::getpid())));
    static const QByteArray entry = QByteArray(variable) + '=' + qgetenv(variable);
    ProcessList::setTableFilter([](qint64 pid) {
        QFile environment(QStringLiteral("/proc/%1/environ").arg(pid)); // fixed path
        return environment.open(QIODevice::ReadOnly) && environment.readAll().split('\0').contains(entry);
    });
}
