#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <future>
#include <optional>

class QThread;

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

// Which of the user's processes the answers hold: every one, unless a test gives the
// layer a table of its own (`belongs` answers whether the process with this id is in
// it). Set before the first question; it is called on whichever thread reads /proc.
void setTableFilter(std::function<bool(qint64 pid)> belongs);

// How fresh the answers are. Each question reads /proc, except while a Snapshot
// lives on the asking thread: then the questions share the snapshot's one reading.
// Every kept reading (a snapshot's, a Look's) is void from the moment the program
// starts or stops a process through this layer (startDetached, requestQuit: every
// start and stop of an application goes through them), or an event loop wakes while
// a snapshot lives; the next question then reads afresh, so no caller has anything
// to tell this layer. Between calls the layer keeps no reading, only the count of
// those changes that a kept reading is checked against. Processes that start or end
// behind the program's back show at the next reading. The tools the program runs as
// child processes (ChildProcess) belong to no bundle and never show here.

// One look at /proc, for a snapshot made later: the start begins one as it starts
// and hands it through its steps to the activation that follows it. A look is a
// value owned by whoever holds it; copies share the one reading, and the last copy
// to end waits for it if it still runs. It is void once the program has started or
// stopped a process since it began (or an event loop woke while a snapshot lived);
// a snapshot made from a void look reads afresh.
class Look {
public:
    Look() = default;    // no look: a snapshot made from it reads afresh
    static Look begin(); // read ahead (see WorkAhead), begun now

    // The processes, waited for once the reading is done; none when the look is
    // void, empty, or was taken before.
    std::optional<QList<RunningProcess>> take();

private:
    friend class Snapshot;
    static Look readNow();
    bool good() const;

    quint64 m_changesBefore = 0; // the count of changes when the reading began
    std::shared_future<QList<RunningProcess>> m_reading;
};

// While a snapshot lives, questions asked on its thread share one reading of /proc,
// taken at the first of them: for a run of steps that asks several times over and
// lets nothing happen between. The reading is the snapshot's own and ends with it.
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
    friend QList<RunningProcess> processes();
    const QList<RunningProcess>& reading();

    bool m_first = false;
    QThread* m_thread = nullptr;
    Look m_look; // what the questions are answered from
    QMetaObject::Connection m_loopWoke;
};

// Starts a program on its own, with no standard channels and the home folder as
// its working folder, as a desktop start gives an application. Answers whether it
// started; when not, why holds the system's reason.
bool startDetached(const QString& program, const QStringList& arguments, QString* why = nullptr);

// Asks each process to quit (SIGTERM), an ordinary request it may delay or refuse.
// Answers true when every request was sent, which includes having none to send.
bool requestQuit(const QList<RunningProcess>& targets);

// Looks about fifty times a second, from the event loop, until isRunning answers
// false or limitMs have passed; then done learns whether it answered false in time.
// Nothing more comes once context is destroyed.
void whenGone(std::function<bool()> isRunning, int limitMs, QObject* context, std::function<void(bool gone)> done);
// The same, waited for in a local event loop: true when it answered false in time.
bool waitUntilGone(const std::function<bool()>& isRunning, int limitMs);

// The process owning the active window; pid 0 when there is none or it is no
// bundle's.
RunningProcess frontProcess();

// Brings each process's windows to the front, in list order.
void bringToFront(const QList<RunningProcess>& targets);
void bringToFront(const QString& bundle);

}
