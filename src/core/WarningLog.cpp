#include "core/WarningLog.h"

#include "core/MainModuleLog.h"

#include <QCoreApplication>
#include <QThread>

namespace {

QtMessageHandler previousHandler = nullptr;

// On the main thread, which alone sets the log's mode and writes the log.
void logWarning(const QString& message)
{
    // A failure while writing the log must not log itself again.
    static bool writing = false;
    if (MainModule::logMode == 0 || writing)
        return;
    writing = true;
    MainModule::makeLogEntry(QStringLiteral("Warning: ") + message, 0);
    writing = false;
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (previousHandler)
        previousHandler(type, context, message);
    QCoreApplication* application = QCoreApplication::instance();
    if (type != QtWarningMsg || !application)
        return;
    if (QThread::currentThread() == application->thread())
        logWarning(message);
    else
        QMetaObject::invokeMethod(
            application, [message] { logWarning(message); }, Qt::QueuedConnection);
}

} // namespace

void WarningLog::install()
{
    previousHandler = qInstallMessageHandler(handle);
}
