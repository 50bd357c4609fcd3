#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The warnings logged while recordWarning is installed as the message handler, in order.
inline QStringList warnings;

inline void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        warnings << message;
}
