#include "core/WarningLog.h"

#include "core/MainModuleLog.h"

#include <QCoreApplication>
#include <QThread>

namespace {

QtMessageHandler previousHandler = nullptr;

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (previousHandler)
        previousHandler(type, context, message);
    // A failure while writing the log must not log itself again.
    static bool writing = false;
    const bool onMainThread = QCoreApplication::instance()
                           && QThread::currentThread() == QCoreApplication::instance()->thread();
    if (type != QtWarningMsg || MainModule::logMode == 0 || !onMainThread || writing)
        return;
    writing = true;
    MainModule::makeLogEntry(QStringLiteral("Warning: ") + message, 0);
    writing = false;
}

} // namespace

void WarningLog::install()
{
    previousHandler = qInstallMessageHandler(handle);
}
