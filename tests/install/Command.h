#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// A command line tool run to its end: program and arguments, never a shell.
struct CommandResult {
    int exitCode = -1; // -1 when it could not start or did not finish
    QString output;    // standard output
    QString errors;    // standard error
};
CommandResult runCommand(const QString& program, const QStringList& arguments,
                         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// Whether a tool is on the PATH; tests of what a tool checks skip without it.
bool haveTool(const QString& name);
