#pragma once

#include "core/FileTypes.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

// A benchmark's process set-up before its App is made: HOME is `home`, the program
// draws offscreen and knows its file types.
inline void runOffscreenIn(const QTemporaryDir& home)
{
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    FileTypes::initialize();
}
