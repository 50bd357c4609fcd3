#pragma once

// How the program's heaps grow: a mebibyte at a time rather than a page. The worker
// threads that read a long list keep what they decode in heaps of their own, which
// the C library otherwise grows one page, and one system call, at a time (a start
// with 2,000 entries made some 1,300 such calls). Pages reserved and never used take
// no memory. Called once, before the first thread starts.
namespace HeapSteps {
void widen();
}
