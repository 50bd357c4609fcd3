#pragma once

// How the program's heaps grow. The worker threads that read a long list keep what
// they decode in heaps of their own, which the C library makes with the room asked
// for here and then grows one page, and one system call, at a time; the main heap
// grows by that room at a time. With 4 MiB a worker's heap mostly holds what it
// decodes for a list of 2,000 entries without growing (a start of such a list made
// some 1,300 of those calls with no room asked for, 120 to 160 with 1 MiB, 75 with
// 4 MiB). Pages reserved and never used take no memory.
//
// The start fills the main heap's first megabytes a page at a time, and the first
// touch of each page is a fault into the system (some 1,900 at 2,000 entries), which
// costs more than what the start writes there. So the main heap's next stretch is
// made at once and asked to be backed by huge pages, where the system gives them on
// request: a fault then fills 2 MiB. Touched memory rounds up to a huge page; what is
// never touched takes none. Through the start the heap keeps the stretch; after it,
// the heap gives back what it holds unused beyond its room, as before.
namespace HeapSteps {
// Once, before the first thread starts.
void widen();
// Once the start is done.
void settle();
}
