#pragma once

// Prepares the environment every test process shares: the offscreen platform, a
// pinned locale and time zone, a throw-away $HOME so that no test reaches the
// user's own files, and the check that no stub application outlives its test.
void prepareTestEnvironment();
