#include "platform/QuitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <ctime>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int quitSignals[] = {SIGTERM, SIGINT, SIGHUP};
// How long the event loop has to take a request up before the signal ends the program.
constexpr time_t takeUpBoundS = 5;

int signalPipe[2] = {-1, -1};
// Sends SIGTERM, marked as the timer's, once the bound is out.
timer_t lateTimer;
bool timerMade = false;
// The signal whose request waits for the event loop; 0 when none waits.
volatile sig_atomic_t waiting = 0;

void setLateTimer(time_t seconds)
{
    itimerspec when = {};
    when.it_value.tv_sec = seconds;
    timer_settime(lateTimer, 0, &when, nullptr);
}

// The signal's own action, as without a handler: it ends the process once this
// handler returns (the signals are held while it runs).
void endBy(int signal)
{
    static constexpr char line[] = "The quit asked for by a signal was not taken up in time: the program ends now.\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, sizeof line - 1);
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(signal, &standard, nullptr);
    ::raise(signal);
}

// Only async-signal-safe work here: the event loop picks the signal's number up.
void onSignal(int signal, siginfo_t* info, void*)
{
    if (info->si_code == SI_TIMER) {
        if (waiting != 0)
            endBy(waiting);
        return;
    }
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
    if (waiting == 0 && timerMade) {
        waiting = signal;
        setLateTimer(takeUpBoundS);
    }
}

QString nameOf(int signal)
{
    switch (signal) {
    case SIGTERM: return QStringLiteral("SIGTERM");
    case SIGINT: return QStringLiteral("SIGINT");
    case SIGHUP: return QStringLiteral("SIGHUP");
    }
    return QString::number(signal);
}

} // namespace

void QuitSignals::install(std::function<void(const QString& why)> quit)
{
    if (signalPipe[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [quit = std::move(quit)] {
        char byte = 0;
        if (::read(signalPipe[1], &byte, 1) != 1)
            return;
        waiting = 0;
        if (timerMade)
            setLateTimer(0);
        quit(QStringLiteral("the system asked for the quit (%1)").arg(nameOf(byte)));
    });
    sigevent late = {};
    late.sigev_notify = SIGEV_SIGNAL;
    late.sigev_signo = SIGTERM;
    timerMade = ::timer_create(CLOCK_MONOTONIC, &late, &lateTimer) == 0;
    struct sigaction action = {};
    action.sa_sigaction = onSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : quitSignals)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    for (int signal : quitSignals)
        ::sigaction(signal, &action, nullptr);
}
