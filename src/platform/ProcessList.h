#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <future>
#include <optional>

// A process of the current user that belongs to an application bundle.
struct RunningProcess {
    qint64 pid = 0;
    QString bundle;  // path of the bundle folder
    QString creator; // the bundle's creator code, "" when it has none
    QString name;    // the bundle's display name
};

// The current user's processes (from /proc) mapped to the bundles whose
// Contents/MacOS folder holds their executable, or for scripts their first
// argument. A process that ends while it is looked at is left out.
namespace ProcessList {

QList<RunningProcess> processes();                             // in process-id order
QList<RunningProcess> processesOfCreator(const QString& code); // letter case ignored
QList<RunningProcess> processesOfBundle(const QString& bundle);
QList<RunningProcess> processesNamed(const QString& name); // letter case counts

bool isRunning(const QString& code);
bool isBundleRunning(const QString& bundle);

// One look at /proc, for a snapshot made later: the start begins one as it starts
// and hands it through its steps to the activation that follows it. A look is a
// value owned by whoever holds it; a snapshot made from it takes what it holds, so
// nothing refers to a look. Copies share the one reading, and the last copy to end
// waits for it if it still runs. It is good until the program itself launches or
// asks to quit a process (or an event loop runs while a snapshot lives); from then
// on it is void, and a snapshot made from it reads afresh.
class Look {
public:
    Look() = default;    // no look: a snapshot made from it reads afresh
    static Look begin(); // read on a thread of its own, begun now

    // The processes, waited for once the reading is done; none when the look is
    // void, empty, or was taken before.
    std::optional<QList<RunningProcess>> take();

private:
    friend class Snapshot;
    quint64 m_voidedBefore = 0;
    std::shared_future<QList<RunningProcess>> m_reading; // a reading begun ahead, until taken
    std::optional<QList<RunningProcess>> m_processes;    // a snapshot's reading handed on
};

// While a snapshot lives, questions asked on its thread share one reading of /proc,
// taken at the first of them: for a run of steps that asks several times over and
// lets nothing happen between. The next question reads afresh once the program has
// asked a process to quit or started one, or an event loop has run (a dialog, a wait).
// A snapshot made while another lives adds nothing.
class Snapshot {
public:
    Snapshot();
    // Takes the look, leaving it empty: the first question is answered from it,
    // unless it is void by then.
    explicit Snapshot(Look& look);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    // What the next question would be answered from, to hand on to a later
    // snapshot; empty when it reads afresh.
    Look look() const;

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
