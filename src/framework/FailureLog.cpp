/*
 * Logs failure reasons and passes them to callers; reasonAt pairs a shown path with the system's
 * error text.
 */
#include "framework/FailureLog.h"

#include "framework/FileName.h"

bool FailureLog::fail(QString* error, const QString& why)
{
    qWarning("%s", qUtf8Printable(why));
    if (error)
        *error = why;
    return false;
}

QString FailureLog::reasonAt(const QString& path, int error)
{
    return QStringLiteral("%1: %2").arg(FileName::shown(path), qt_error_string(error));
}
