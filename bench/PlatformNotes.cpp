/*
 * Counts each "This plugin does not support" warning under the call it names instead of writing
 * it, hands every other message to the handler that was installed before, or formats it to
 * standard error, and at exit lists the counted calls on one line; the mutex guards the counts.
 */
#include "PlatformNotes.h"

#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

const QString unsupported = QStringLiteral("This plugin does not support ");

QMutex mutex;
QMap<QString, int> leftOut; // the call → how often it was reported
QtMessageHandler qtsOwn = nullptr;

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(unsupported)) {
        const QMutexLocker locked(&mutex);
        // The key is the text after the prefix, such as "propagateSizeHints()"; repeats only raise
        // its count.
        ++leftOut[message.mid(unsupported.size())];
        return;
    }
    if (qtsOwn)
        qtsOwn(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
}

void sayWhatWasLeftOut()
{
    const QMutexLocker locked(&mutex);
    if (leftOut.isEmpty())
        return;
    // Without this flush, buffered figures could appear after this line when both streams go to
    // one terminal.
    std::fflush(stdout); // after the figures, whatever standard output is
    QStringList calls;
    // QMap iterates in key order, so the calls are listed alphabetically.
    for (auto call = leftOut.cbegin(); call != leftOut.cend(); ++call)
        calls << call.key()
                     + (call.value() == 1 ? QStringLiteral(" (once)")
                                          : QStringLiteral(" (%1 times)").arg(call.value()));
    std::fprintf(stderr, "Left out: Qt's platform plugin said it does not support %s\n",
                 qUtf8Printable(calls.join(QStringLiteral(", "))));
}

} // namespace

namespace PlatformNotes {

void leaveOut()
{
    qtsOwn = qInstallMessageHandler(handle);
    // The summary is written only when the program ends through a normal exit.
    std::atexit(sayWhatWasLeftOut);
}

} // namespace PlatformNotes
