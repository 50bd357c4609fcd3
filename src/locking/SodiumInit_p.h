#pragma once

#include <QtGlobal>
#include <sodium.h>

// libsodium is set up once, at its first use. Without it nothing can be hashed or
// checked safely, so a failure ends the program rather than guess.
inline void ensureSodium()
{
    static const bool ready = [] {
        if (sodium_init() < 0)
            qFatal("libsodium could not be initialised");
        return true;
    }();
    Q_UNUSED(ready);
}
