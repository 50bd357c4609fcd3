// A stand-in application for tests. Copied into a fake bundle as
// Contents/MacOS/<executable>, it
//   - when it starts, copies the file that Contents/Resources/read-at-start names (as
//     an application reads its preferences) to Contents/Resources/seen-at-start,
//   - then appends "<pid>\t<arg>\t<arg>...\n" to Contents/Resources/launches.log,
//   - appends "quit <pid>\n" there when it is asked to quit (SIGTERM),
//   - then locks the file that Contents/Resources/lock-at-quit names (mode 0444), as
//     an application that locks its own preferences as it quits,
//   - then quits after the delay in Contents/Resources/quit-delay (milliseconds,
//     0 when the file is missing), or stays when that file reads "refuse", or, when it
//     reads "after <path>", stays until a file is at that path.
// It notes its process id in the file $SHV_STUB_RECORD names, when that is set, so
// that the test process can tell a stub that outlives its test (StubWatch.h).
// It ends by itself after five minutes, a last resort when a test leaves it behind.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

std::string resourcesFolder()
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return ".";
    const std::string exe(buffer, size_t(n));
    const size_t at = exe.rfind("/MacOS/");
    return at == std::string::npos ? "." : exe.substr(0, at) + "/Resources";
}

void record(const std::string& line)
{
    std::ofstream(resourcesFolder() + "/launches.log", std::ios::app) << line << '\n';
}

// The file named in read-at-start, as it is now; nothing when none is named.
void copyWhatIsReadAtStart()
{
    std::ifstream named(resourcesFolder() + "/read-at-start");
    std::string path;
    if (!std::getline(named, path) || path.empty())
        return;
    std::ifstream source(path, std::ios::binary);
    std::ofstream(resourcesFolder() + "/seen-at-start", std::ios::binary | std::ios::trunc) << source.rdbuf();
}

void noteProcess()
{
    if (const char* record = std::getenv("SHV_STUB_RECORD"))
        std::ofstream(record, std::ios::app) << getpid() << '\n';
}

void lockWhatIsLockedAtQuit()
{
    std::ifstream named(resourcesFolder() + "/lock-at-quit");
    std::string path;
    if (std::getline(named, path) && !path.empty())
        chmod(path.c_str(), 0444);
}

std::string quitBehaviour()
{
    std::ifstream file(resourcesFolder() + "/quit-delay");
    std::string text;
    std::getline(file, text);
    return text;
}

// Waits until a file is at path or the stub's last moment has come.
void awaitFile(const std::string& path, time_t end)
{
    struct stat info {};
    while (stat(path.c_str(), &info) != 0 && time(nullptr) < end)
        usleep(10000);
}

} // namespace

int main(int argc, char** argv)
{
    noteProcess();
    // Hold no pipe of whoever started it (a test runner waits for those to close):
    // each channel is closed and opened again on /dev/null; one that fails to open
    // stays closed, which holds no pipe either.
    for (auto [stream, mode] : {std::pair{stdin, "r"}, std::pair{stdout, "w"}, std::pair{stderr, "w"}}) {
        [[maybe_unused]] const FILE* reopened = std::freopen("/dev/null", mode, stream);
    }

    sigset_t terms;
    sigemptyset(&terms);
    sigaddset(&terms, SIGTERM);
    sigprocmask(SIG_BLOCK, &terms, nullptr);

    copyWhatIsReadAtStart();
    std::ostringstream launch;
    launch << getpid();
    for (int i = 1; i < argc; ++i)
        launch << '\t' << argv[i];
    record(launch.str());

    const time_t end = time(nullptr) + 300;
    while (time(nullptr) < end) {
        const timespec wait{1, 0};
        if (sigtimedwait(&terms, nullptr, &wait) != SIGTERM)
            continue;
        record("quit " + std::to_string(getpid()));
        lockWhatIsLockedAtQuit();
        const std::string behaviour = quitBehaviour();
        if (behaviour == "refuse")
            continue;
        if (behaviour.starts_with("after ")) {
            awaitFile(behaviour.substr(6), end);
            return 0;
        }
        usleep(useconds_t(std::atol(behaviour.c_str())) * 1000);
        return 0;
    }
    return 0;
}
