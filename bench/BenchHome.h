#pragma once

#include "BenchFailure.h"
#include "OwnProcessTable.h"
#include "core/FileTypes.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

// A benchmark's process set-up before its App is made: HOME is `home`, and so is the
// temporary folder (what is made there goes when `home` goes, on an interrupt too), the
// program draws offscreen, knows its file types and sees only the processes the
// benchmark started.
inline void runOffscreenIn(const QTemporaryDir& home)
{
    ownProcessTable();
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("TMPDIR", QFile::encodeName(home.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    FileTypes::initialize();
}
