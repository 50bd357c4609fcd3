#pragma once

#include <QProcessEnvironment>
#include <QString>

// Every process started under this test process, by the test or by the program it
// tests, runs with an environment entry that names `record`; the stub applications
// (tests/support/stubapp) among them also note their process id there.
//   - The program's process table (ProcessList) shows only those processes: no process
//     of the machine (a stand-in application someone runs, another test's stub) counts
//     as a running application in a test.
//   - After each test, a stub of this process still running fails that test and is
//     ended, so that none outlives the suite and counts as a running application later.
void watchStubProcesses(const QString& record);

// The environment of a process this test starts as one it did not start: without the
// entry, so that the program's process table never shows it.
QProcessEnvironment environmentOutsideThisTest();

// Whether the process runs under this test process. One that has ended (a zombie
// included) does not.
bool startedUnderThisTest(qint64 pid);
