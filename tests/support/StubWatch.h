#pragma once

#include <QString>

// Every stub application (tests/support/stubapp) started under this test process,
// by the test or by the program it tests, notes its process id in `record`. After
// each test, a stub of this process still running fails that test and is ended,
// so that none outlives the suite and counts as a running application later.
void watchStubProcesses(const QString& record);
