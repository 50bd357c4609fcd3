#pragma once

#include "companions/core/AppControl.h"

#include <QList>
#include <QString>

// Opening a library in iPhoto, the step both companions end with.
namespace LibraryOpening {

enum class Outcome {
    Launched,     // RootDirectory written, then iPhoto launched
    NotFound,     // the alias does not resolve (or is no alias): nothing quit or written
    StillRunning, // iPhoto did not quit in time: nothing written, nothing launched
    Refused,      // iPhoto cannot be given the library (CurrentLibraries::iPhotoRefusal): nothing quit,
                  // written or launched
    NotWritten,   // RootDirectory could not be written: nothing launched
    NotLaunched,  // written, but iPhoto could not be started: the library stays iPhoto's
};

// What a companion tells of a library it cannot find: "The Library '<name>' could not
// be found.  If it was moved, Re-Link it in Shelvana", then `andThen` (", then …"), and
// a full stop.
QString notFoundMessage(const QString& name, const QString& andThen = {});

// Makes the library iPhoto's current library and launches iPhoto. Refused,
// NotWritten and NotLaunched put what the user is told in error; after iPhoto was
// quit for this (iPhotoWasQuit), a refusal and a failed write tell that too.
Outcome openInIPhoto(const QString& iPhotoPath, const QString& library, QString* error = nullptr,
                     bool iPhotoWasQuit = false);

// The alias is resolved first: a library that is not found, or that iPhoto cannot
// be given, leaves iPhoto alone.
// Then a running iPhoto is asked to quit and waited for (the ids asked go to
// asked), and the library opened.
Outcome launchiPhotoWithLibraryAtPath(const QString& iPhotoPath, const QString& aliasPath,
                                      QList<qint64>* asked = nullptr, int quitLimitMs = AppControl::quitWaitLimitMs,
                                      QString* error = nullptr);

} // namespace LibraryOpening
