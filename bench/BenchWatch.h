#pragma once

#include <QString>

// A benchmark's watch over its run, kept by a thread of its own. Every few seconds it
// says on standard error what the run is doing, so that a long run is never silent.
// On an interrupt (SIGINT, SIGTERM) it stops the benchmark's other threads where they
// stand, ends the programs the benchmark started, removes its temporary folders and
// ends it as the signal would have. The signal handlers only note the signal for that
// thread, or hold the thread they run on.
namespace BenchWatch {
// Starts the watch of the program so named, before the benchmark makes anything
// (BenchArguments does). A benchmark started by another one says nothing of its
// progress: the one that started it does.
void start(const QString& program);
// What the run is doing now, for the next line: "2000 libraries, run 4 of 11".
void say(const QString& step);
// A folder to remove on an interrupt, and one that no longer needs it.
void removeOnInterrupt(const QString& folder);
void forget(const QString& folder);
} // namespace BenchWatch
