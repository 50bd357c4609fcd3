#include "framework/FailureLog.h"

bool FailureLog::fail(QString* error, const QString& why)
{
    qWarning("%s", qUtf8Printable(why));
    if (error)
        *error = why;
    return false;
}
