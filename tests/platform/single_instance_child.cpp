// One start of a program that runs once per user, made at a given moment (epoch
// milliseconds) so that several starts race. Arguments: the milliseconds to run, the
// moment to start, the folder whose lock marks the running one ("" for none), then
// the items, as a command line names them. Prints "running"
// when it became the running instance, then the bytes of every item handed to it,
// one a line, until it ends. A start that handed its items over prints nothing and
// ends at once; a refused one prints its message box's text as "box: <text>" and
// ends with its exit status. SINGLE_INSTANCE_LOCK_FAULT makes its lock calls fail (see
// LockFaults.h). Hand-overs are kept in the folder's "records", as the program keeps them.
// With SINGLE_INSTANCE_STOP_AFTER_CONNECT set, a start stops itself (SIGSTOP) once it
// has connected to the running one, before it sends its message. With
// SINGLE_INSTANCE_CLEAR_AT set to a moment (epoch milliseconds), a start that found
// the socket's place taken by one that does not answer waits until then before it
// takes that away, so that every start that found it so goes on at once. With
// SINGLE_INSTANCE_PEER_PIDS_HIDDEN set, the pid of the other end of every hand-over
// reads as 0, as from another pid namespace.
#include "LockFaults.h"
#include "app/CommandLineItems.h"
#include "framework/FileName.h"
#include "framework/MessageBox.h"
#include "platform/SingleInstance.h"
#include "platform/handover/HandOverSender.h"
#include "platform/handover/HandOverSocket.h"
#include "platform/handover/LocalSocket_p.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <cstdio>

namespace {

void waitUntil(qint64 moment)
{
    const qint64 wait = moment - QDateTime::currentMSecsSinceEpoch();
    if (wait > 0)
        QThread::msleep(wait);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    waitUntil(QByteArray(argv[2]).toLongLong());
    LockFaults::install(qgetenv("SINGLE_INSTANCE_LOCK_FAULT"), argv[3]);
    LocalSocket::peerPidsHidden = qEnvironmentVariableIsSet("SINGLE_INSTANCE_PEER_PIDS_HIDDEN");
    if (qEnvironmentVariableIsSet("SINGLE_INSTANCE_STOP_AFTER_CONNECT"))
        HandOverSender::setAfterConnect([] { std::raise(SIGSTOP); });
    if (const qint64 clearAt = qgetenv("SINGLE_INSTANCE_CLEAR_AT").toLongLong())
        HandOverSocket::setBeforeClearing([clearAt] { waitUntil(clearAt); });
    MessageBox::setHook([](const QString& text) { std::printf("box: %s\n", qUtf8Printable(text)); });
    const QString lockedFolder = FileName::decode(argv[3]);
    SingleInstance instance(QStringLiteral("Shelvana"), lockedFolder);
    if (!lockedFolder.isEmpty())
        instance.keepRecordsIn(lockedFolder + QStringLiteral("/records"));
    if (const std::optional<int> status = instance.startOrEnd(CommandLineItems::paths(argc - 4, argv + 4)))
        return *status;
    std::printf("running\n");
    std::fflush(stdout);
    QObject::connect(&instance, &SingleInstance::handedOver, [](const QStringList& paths) {
        for (const QString& path : paths)
            std::printf("%s\n", FileName::encode(path).constData());
        std::fflush(stdout);
    });
    QTimer::singleShot(QByteArray(argv[1]).toInt(), &app, &QCoreApplication::quit);
    return app.exec();
}
