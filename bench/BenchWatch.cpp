#include "BenchWatch.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using std::chrono::steady_clock;

constexpr int sayEveryMs = 5000;
constexpr auto threadsStop = std::chrono::seconds(1);
constexpr auto startedProgramsEnd = std::chrono::seconds(3); // after a request, before they are killed
constexpr int endingRounds = 3;                              // a program may start another while it ends
constexpr char nestedVariable[] = "SHV_BENCH_WATCHED";

// What the watch knows of the run. It lives as long as the process: the watch runs on
// while the process ends, and reads it then.
struct Run {
    std::mutex mutex;
    std::string program;
    std::string step;
    std::vector<std::string> folders;
    bool talks = true;
    steady_clock::time_point began = steady_clock::now();
};

Run& run()
{
    static Run* const kept = new Run;
    return *kept;
}

int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t interrupted = 0;

void onSignal(int signal)
{
    interrupted = signal;
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// A benchmark that ends while an interrupt is handled (a program it timed was ended by
// it) is ended by the interrupt's handling, as the signal would have ended it.
void holdExitWhileInterrupted()
{
    while (interrupted)
        ::pause();
}

void sayWhatRuns()
{
    Run& r = run();
    const std::lock_guard locked(r.mutex);
    if (!r.talks)
        return;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(steady_clock::now() - r.began).count();
    std::fprintf(stderr, "%s: %s (%lld s)\n", r.program.c_str(), r.step.empty() ? "running" : r.step.c_str(),
                 static_cast<long long>(seconds));
}

// A process's parent from /proc/PID/stat, and whether it still runs; a parent of 0 when
// it has gone.
struct ProcessState {
    pid_t parent = 0;
    bool runs = false;
};

// Read without stdio, whose locks a stopped thread may hold.
ProcessState stateOf(pid_t pid)
{
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    char line[1024] = {};
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return {};
    const bool read = ::read(file, line, sizeof line - 1) > 0;
    ::close(file);
    // "PID (NAME) STATE PARENT ...": the name may hold anything, and ends at the last ')'.
    const char* nameEnd = read ? std::strrchr(line, ')') : nullptr;
    char state = 0;
    int parent = 0;
    if (!nameEnd || std::sscanf(nameEnd + 1, " %c %d", &state, &parent) != 2)
        return {};
    return {pid_t(parent), state != 'Z' && state != 'X'};
}

// The processes this one started, and theirs, that still run.
std::vector<pid_t> startedPrograms()
{
    std::vector<std::pair<pid_t, ProcessState>> processes;
    if (DIR* proc = ::opendir("/proc")) {
        while (const dirent* entry = ::readdir(proc)) {
            if (const pid_t pid = std::atoi(entry->d_name); pid > 0)
                processes.emplace_back(pid, stateOf(pid));
        }
        ::closedir(proc);
    }
    std::vector<pid_t> found{::getpid()};
    for (size_t i = 0; i < found.size(); ++i) {
        for (const auto& [pid, state] : processes) {
            if (state.parent == found[i] && state.runs)
                found.push_back(pid);
        }
    }
    found.erase(found.begin());
    return found;
}

// Asks the programs to end (a benchmark among them removes its own folder), and kills
// those that have not ended after a while. Answers whether there were any.
bool endStartedPrograms()
{
    const std::vector<pid_t> started = startedPrograms();
    for (const pid_t pid : started)
        ::kill(pid, SIGTERM);
    const auto running = [](pid_t pid) { return stateOf(pid).runs; };
    const steady_clock::time_point deadline = steady_clock::now() + startedProgramsEnd;
    while (std::any_of(started.begin(), started.end(), running) && steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (const pid_t pid : started) {
        if (running(pid))
            ::kill(pid, SIGKILL);
    }
    return !started.empty();
}

std::atomic<int> stoppedThreads = 0;

void stop(int)
{
    ++stoppedThreads;
    for (;;)
        ::pause();
}

// Stops every other thread of the benchmark where it stands, so that none starts a
// program or makes a file while the interrupt is handled; returns once they have
// stopped, or after a while (a thread that blocks the signal goes on).
void stopOtherThreads()
{
    struct sigaction action = {};
    action.sa_handler = stop;
    sigfillset(&action.sa_mask);
    ::sigaction(SIGRTMIN, &action, nullptr);
    int asked = 0;
    if (DIR* threads = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(threads)) {
            const pid_t thread = std::atoi(entry->d_name);
            if (thread > 0 && thread != ::gettid() && ::tgkill(::getpid(), thread, SIGRTMIN) == 0)
                ++asked;
        }
        ::closedir(threads);
    }
    const steady_clock::time_point deadline = steady_clock::now() + threadsStop;
    while (stoppedThreads < asked && steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// What an interrupt's removal has done, told every few seconds while it lasts: a large
// tree takes a while on a busy disk. No program is named where the run says nothing.
struct Removal {
    std::string program;
    long removed = 0;
    steady_clock::time_point began;
    steady_clock::time_point said;
};
Removal removal;

// Says nothing it must allocate for: a stopped thread may hold the allocator's lock.
int removeOne(const char* path, const struct stat*, int, FTW*)
{
    if (::remove(path) == 0)
        ++removal.removed;
    const steady_clock::time_point now = steady_clock::now();
    if (removal.program.empty() || now - removal.said < std::chrono::milliseconds(sayEveryMs))
        return 0;
    removal.said = now;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - removal.began).count();
    char line[512];
    const int length = std::snprintf(line, sizeof line, "%s: stopping, %ld files removed (%lld s)\n",
                                     removal.program.c_str(), removal.removed, static_cast<long long>(seconds));
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, size_t(std::clamp(length, 0, 511)));
    return 0;
}

// Answers whether every folder is gone.
bool removeFolders(const std::vector<std::string>& folders)
{
    bool gone = true;
    for (const std::string& folder : folders) {
        ::nftw(folder.c_str(), removeOne, 16, FTW_DEPTH | FTW_PHYS);
        gone = gone && ::access(folder.c_str(), F_OK) != 0;
    }
    return gone;
}

// "startup_bench: stopping, removing /tmp/a, /tmp/b …": the answer to an interrupt, at
// once, before anything it takes a while to end.
void sayStopping(const std::vector<std::string>& folders)
{
    Run& r = run();
    {
        const std::lock_guard locked(r.mutex);
        if (!r.talks)
            return;
        removal.program = r.program;
    }
    removal.began = removal.said = steady_clock::now();
    std::string line = removal.program + ": stopping";
    for (size_t i = 0; i < folders.size(); ++i)
        line += (i == 0 ? ", removing " : ", ") + folders[i];
    line += " \u2026\n";
    // Written without stdio, whose locks the threads stopped next may hold.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}

[[noreturn]] void endFor(int signal)
{
    std::vector<std::string> folders;
    {
        const std::lock_guard locked(run().mutex);
        folders = run().folders;
    }
    sayStopping(folders);
    stopOtherThreads();
    for (int round = 0; round < endingRounds; ++round) {
        const bool hadPrograms = endStartedPrograms();
        if (removeFolders(folders) && !hadPrograms)
            break;
    }
    std::signal(signal, SIG_DFL);
    ::raise(signal);
    std::_Exit(128 + signal);
}

void watch()
{
    pollfd noted{signalPipe[0], POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&noted, 1, sayEveryMs);
        char signal = 0;
        if (ready > 0 && ::read(signalPipe[0], &signal, 1) == 1)
            endFor(signal);
        if (ready == 0)
            sayWhatRuns();
    }
}

} // namespace

namespace BenchWatch {

void start(const QString& program)
{
    Run& r = run();
    {
        const std::lock_guard locked(r.mutex);
        r.program = program.toStdString();
        r.talks = !qEnvironmentVariableIsSet(nestedVariable);
    }
    qputenv(nestedVariable, "1");
    if (signalPipe[0] != -1 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM})
        ::sigaction(signal, &action, nullptr);
    std::atexit(holdExitWhileInterrupted);
    std::thread(watch).detach();
}

void say(const QString& step)
{
    const std::lock_guard locked(run().mutex);
    run().step = step.toStdString();
}

void removeOnInterrupt(const QString& folder)
{
    const std::lock_guard locked(run().mutex);
    run().folders.push_back(QFile::encodeName(folder).toStdString());
}

void forget(const QString& folder)
{
    const std::lock_guard locked(run().mutex);
    std::erase(run().folders, QFile::encodeName(folder).toStdString());
}

} // namespace BenchWatch
