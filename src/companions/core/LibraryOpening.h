#pragma once

#include "companions/core/AppControl.h"

#include <QList>
#include <QString>

// Opening a library in iPhoto, the step both companions end with.
namespace LibraryOpening {

enum class Outcome {
    Launched,       // RootDirectory written, then iPhoto launched
    NotFound,       // the alias does not resolve (or is no alias): nothing written
    StillRunning,   // iPhoto did not quit in time: nothing written, nothing launched
    NotWritten,     // RootDirectory could not be written: nothing launched
    NotLaunched,    // written, but iPhoto could not be started
};

// Makes the library iPhoto's current library and launches iPhoto.
Outcome openInIPhoto(const QString& iPhotoPath, const QString& library);

// A running iPhoto is asked to quit first and waited for (the ids asked go to
// asked); then the alias is resolved and the library opened. As in the other
// program's menu, iPhoto is quit before the alias is tested.
Outcome launchiPhotoWithLibraryAtPath(const QString& iPhotoPath, const QString& aliasPath,
                                      QList<qint64>* asked = nullptr,
                                      int quitLimitMs = AppControl::quitWaitLimitMs);

} // namespace LibraryOpening
