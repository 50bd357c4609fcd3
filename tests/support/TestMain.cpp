#include "TestMain.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

void prepareTestEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "UTC");
    qputenv("LC_ALL", "C.UTF-8");
    static QTemporaryDir processHome(QDir::tempPath() + "/shvtest-XXXXXX");
    qputenv("HOME", QFile::encodeName(processHome.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(processHome.path() + "/.config"));
}
