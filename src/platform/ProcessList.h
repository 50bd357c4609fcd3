#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <future>
#include <optional>

// A process of the current user that belongs to an application bundle.
struct RunningProcess {
    qint64 pid = 0;
    QString bundle;   // path of the bundle folder
    QString creator;  // the bundle's creator code, "" when it has none
    QString name;     // the bundle's display name
};

// The current user's processes (from /proc) mapped to the bundles whose
// Contents/MacOS folder holds their executable, or for scripts their first
// argument. A process that ends while it is looked at is left out.
namespace ProcessList {

QList<RunningProcess> processes(); // in process-id order
QList<RunningProcess> processesOfCreator(const QString& code); // letter case ignored
QList<RunningProcess> processesOfBundle(const QString& bundle);
QList<RunningProcess> processesNamed(const QString& name);     // letter case counts

bool isRunning(const QString& code);
bool isBundleRunning(const QString& bundle);

// One look at /proc kept beyond the snapshot that took it, to seed a later one: the
// start's look serves the activation that follows the start. The program's own
// launch or quit request made after it was taken voids it.
class Reading {
private:
    friend class Snapshot;
    std::optional<QList<RunningProcess>> m_processes; // none: nothing to hand on
    quint64 m_voidedBefore = 0;
};

// A look at /proc begun now on a thread of its own, for a run of steps whose first
// question comes only later: a snapshot made from it starts from that look, unless
// the program launched or asked to quit a process since it began. It is waited for
// when it ends, taken or not.
class ReadingAhead {
public:
    ReadingAhead();

    // The look, once it is done; none when it is void or was taken before.
    std::optional<QList<RunningProcess>> take();

private:
    quint64 m_voidedBefore = 0;
    std::future<QList<RunningProcess>> m_processes;
};

// While a snapshot lives, questions asked on its thread share one reading of /proc,
// taken at the first of them: for a run of steps that asks several times over and
// lets nothing happen between. The next question reads afresh once the program has
// asked a process to quit or started one, or an event loop has run (a dialog, a wait).
// A snapshot made while another lives adds nothing.
class Snapshot {
public:
    Snapshot();
    // Answers from the seed first, unless it is void.
    explicit Snapshot(const Reading& seed);
    // Answers from the look begun ahead, once the first question comes, unless it is void.
    explicit Snapshot(ReadingAhead& ahead);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    // What the next question would be answered from; none when it reads afresh.
    Reading reading() const;

private:
    bool m_first = false;
};

// The program started or stopped a process: the next question reads afresh.
void forgetReading();

// Asks each process to quit (SIGTERM), an ordinary request it may delay or refuse.
// Answers true when every request was sent, which includes having none to send.
bool requestQuit(const QList<RunningProcess>& targets);

// Runs the event loop, looking about fifty times a second, until isRunning
// answers false or limitMs have passed. True when it answered false in time.
bool waitUntilGone(const std::function<bool()>& isRunning, int limitMs);

// The process owning the active window; pid 0 when there is none or it is no
// bundle's.
RunningProcess frontProcess();

// Brings each process's windows to the front, in list order.
void bringToFront(const QList<RunningProcess>& targets);
void bringToFront(const QString& bundle);

}
