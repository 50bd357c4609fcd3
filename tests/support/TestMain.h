#pragma once

// Prepares the environment every test process shares: the offscreen platform, a
// pinned locale and time zone, a throw-away $HOME so that no test reaches the
// user's own files, a temporary folder ($TMPDIR) of the process's own, a process table
// of the test's own processes, and the check that no stub application outlives its test.
void prepareTestEnvironment();

// With SHV_TEST_PALETTE=dark in the environment the application takes a dark palette, so
// that the pictures the tests keep of their windows show them as a dark desktop draws them.
void useTestPalette();
