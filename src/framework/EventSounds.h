#pragma once

#include <canberra.h>

// The one connection to the desktop's event-sound service (libcanberra) for the
// whole run, made at the first sound; nullptr when there is none. Sounds and the
// alert sound both play through it.
ca_context* eventSoundService();
