// A start where the system lets the program open too few files: the limit is raised where
// it may be, else the program says why, on standard error and on the display, and ends. Each case sets its limit in a child.
#include "framework/FileRoom.h"

#include "framework/CannotStart.h"

#include <QString>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// Stands in for the display's notice: the text it would show, marked.
void showOnStandardError(const QString& text)
{
    std::fprintf(stderr, "shown: %s\n", qUtf8Printable(text));
}
} // namespace

TEST(FileRoom, ALowLimitIsRaisedWhereItMayBeElseTheProgramSaysWhy)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* what;
        rlim_t soft, hard;
        rlim_t softAfter; // 0: the program ends
        const char* line;
    } cases[] = {
        {"room enough", 1024, 4096, 1024, ""},
        {"raised to what it needs", 16, 4096, FileRoom::needed, ""},
        {"raised to the hard limit", 16, FileRoom::needed, FileRoom::needed, ""},
        {"no room", 16, 16, 0,
         "ShvLauncher cannot start: the system lets it have only 16 files open at once, and it needs 64\\. Raise.*"
         "shown: ShvLauncher cannot start: the system lets it have only 16 files"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto start = [&c] {
            const rlimit limit{c.soft, c.hard};
            if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
                _exit(2);
            CannotStart::setNotice(showOnStandardError);
            const bool kept = FileRoom::raiseLimit(QStringLiteral("ShvLauncher"));
            rlimit after{};
            getrlimit(RLIMIT_NOFILE, &after);
            _exit(kept == (c.softAfter != 0) && (!kept || after.rlim_cur == c.softAfter) ? 0 : 3);
        };
        EXPECT_EXIT(start(), ::testing::ExitedWithCode(0), c.line);
    }
}
