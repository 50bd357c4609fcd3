#pragma once

#include "framework/FileCalls.h"

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// Runs a change in a child process that is killed at its k-th call of the file layer (a
// rename, a link or an unlink); answers whether it was (false: the change made fewer
// calls and ran to its end).
inline bool killedAt(int k, const std::function<void()>& change)
{
    const pid_t child = ::fork();
    if (child == 0) {
        int calls = 0;
        FileCalls::setWatcher([&calls, k] {
            if (++calls == k)
                ::raise(SIGKILL);
        });
        change();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}
