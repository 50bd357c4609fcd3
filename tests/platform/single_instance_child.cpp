// One start of a program that runs once per user; several starts race when each waits
// at a gate that the test opens for all at once. Arguments: the milliseconds to run,
// the gate ("start": it waits before it starts; anything else: none), the folder whose
// lock marks the running one ("" for none), then the items, as a command line names
// them. At its gate a start says "at the gate" on standard error and waits until its
// standard input ends. Prints "running"
// when it became the running instance, then the bytes of every item handed to it,
// one a line, until it ends. A start that handed its items over prints nothing and
// ends at once; a refused one prints its message box's text as "box: <text>" and
// ends with its exit status. SINGLE_INSTANCE_LOCK_FAULT makes its lock calls fail (see
// LockFaults.h). Hand-overs are kept in the folder's "records", as the program keeps them.
// With SINGLE_INSTANCE_STOP_AFTER_CONNECT set, a start stops itself (SIGSTOP) once it
// has connected to the running one, before it sends its message. With
// SINGLE_INSTANCE_PEER_PIDS_HIDDEN set, the pid of the other end of every hand-over
// reads as 0, as from another pid namespace.
#include "LockFaults.h"
#include "app/CommandLineItems.h"
#include "framework/FileName.h"
#include "framework/MessageBox.h"
#include "platform/SingleInstance.h"
#include "platform/handover/HandOverSender.h"
#include "platform/handover/LocalSocket_p.h"

#include <QCoreApplication>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

void waitAtTheGate()
{
    std::fputs("at the gate\n", stderr);
    std::fflush(stderr);
    char go = 0;
    while (::read(STDIN_FILENO, &go, 1) < 0 && errno == EINTR) {
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    if (QByteArray(argv[2]) == "start")
        waitAtTheGate();
    LockFaults::install(qgetenv("SINGLE_INSTANCE_LOCK_FAULT"), argv[3]);
    LocalSocket::peerPidsHidden = qEnvironmentVariableIsSet("SINGLE_INSTANCE_PEER_PIDS_HIDDEN");
    if (qEnvironmentVariableIsSet("SINGLE_INSTANCE_STOP_AFTER_CONNECT"))
        HandOverSender::setAfterConnect([] { std::raise(SIGSTOP); });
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
