#pragma once

// How the program's heaps grow. The worker threads that read a long list keep what
// they decode in heaps of their own, which the C library makes with the room asked
// for here and then grows one page, and one system call, at a time; the main heap
// grows by that room at a time. With 4 MiB a worker's heap mostly holds what it
// decodes for a list of 2,000 entries without growing (a start of such a list made
// some 1,300 of those calls with no room asked for, 120 to 160 with 1 MiB, 75 with
// 4 MiB). Pages reserved and never used take no memory. Called once, before the
// first thread starts.
namespace HeapSteps {
void widen();
}
