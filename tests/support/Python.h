#pragma once

#include <QFileInfo>
#include <QString>

// The python3 that scripts/install-deps installs, started directly: a version
// manager earlier on a developer's PATH starts python through a chain of shell
// scripts, which takes seconds per start on a loaded machine. Elsewhere, python3
// as the PATH finds it.
inline QString python3()
{
    const QString system = QStringLiteral("/usr/bin/python3");
    return QFileInfo(system).isExecutable() ? system : QStringLiteral("python3");
}
