/*
 * Runs a program directly with the given environment, waits up to 60 seconds, and returns its exit
 * code and UTF-8 decoded output. haveTool checks whether a name resolves on the PATH.
 */
#include "Command.h"

#include <QProcess>
#include <QStandardPaths>

CommandResult runCommand(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    CommandResult result;
    // A timeout or crash returns the default result: exitCode stays -1 and both texts stay empty.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    result.errors = QString::fromUtf8(process.readAllStandardError());
    return result;
}

bool haveTool(const QString& name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}
