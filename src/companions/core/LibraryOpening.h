#pragma once

#include "companions/core/AppControl.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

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
// be given, leaves iPhoto alone. Then a running iPhoto is asked to quit, and once it
// has gone (looked for from the event loop, never in a nested one) the library is
// opened. done gets the outcome and what the user is told (as openInIPhoto puts it);
// at once when nothing is waited for, and never once context is destroyed.
using Opened = std::function<void(Outcome outcome, const QString& error)>;
void launchiPhotoWithLibraryAtPath(const QString& iPhotoPath, const QString& aliasPath, int quitLimitMs,
                                   QObject* context, const Opened& done);

} // namespace LibraryOpening
