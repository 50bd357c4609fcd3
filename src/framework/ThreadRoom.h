#pragma once

// How many more threads of its own the process has room for under a limit on its
// address space (ulimit -v). Each takes its stack and, for the blocks it allocates, a
// heap of its own that the C library reserves whole (64 MiB, asking for twice that while
// it makes it); a thread that gets no heap maps a page for each block it allocates, and
// soon takes all the room the limit leaves. Without a limit, as many as asked for.
namespace ThreadRoom {
int fitting(int wanted);
} // namespace ThreadRoom
