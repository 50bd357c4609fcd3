#include "TestMain.h"

#include "DarkPalette.h"
#include "StubWatch.h"
#include "TestDir.h"
#include "framework/MessageBox.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <cstdio>

void prepareTestEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "UTC");
    qputenv("LC_ALL", "C.UTF-8");
    if (qEnvironmentVariableIsEmpty("SHV_BUILD_DIR"))
        qputenv("SHV_BUILD_DIR", SHV_BUILD_DIR);
    static TestDir processHome(QDir::tempPath() + "/shvtest-XXXXXX");
    qputenv("HOME", QFile::encodeName(processHome.path()));
    // What the code under test and the programs it starts make in the temporary folder
    // (a sound to play, a record beside a list folder made there) lands in one of the
    // process's own: no two tests meet there, and one that fails leaves nothing beside.
    static TestDir processTemporary(QDir::tempPath() + "/shvtmp-XXXXXX");
    qputenv("TMPDIR", QFile::encodeName(processTemporary.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(processHome.path() + "/.config"));
    // Qt takes the folder of its own settings (a file dialog's) once, at their first use,
    // which may fall inside a test's own home: it would be made again after that test.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, processHome.path() + "/.config");
    watchStubProcesses(processHome.path() + "/stub-processes");
    // No modal box may wait for a click that never comes; tests that look at
    // messages put their own hook in place.
    MessageBox::setHook([](const QString& text) {
        fprintf(stderr, "message box: %s\n", qPrintable(QString(text).replace('\r', '\n')));
    });
}

void useTestPalette()
{
    if (qEnvironmentVariable("SHV_TEST_PALETTE") == QLatin1String("dark"))
        QApplication::setPalette(darkPalette());
}
