#pragma once

#include <QString>

// The desktop's event-sound service (libcanberra), one connection for the whole
// run, made at the first sound. Each call answers whether the service took the
// sound; without a service nothing plays and the answer is false.
namespace EventSounds {
bool playEvent(const char* eventId);                            // a named desktop sound, e.g. "bell"
bool playFile(const QString& path, const QString& description); // a sound file
}
