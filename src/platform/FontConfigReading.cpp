/*
 * Starts the font configuration read at construction; finish waits once for it.
 */
#include "platform/FontConfigReading.h"

#include "framework/WorkAhead.h"

#include <fontconfig/fontconfig.h>

FontConfigReading::FontConfigReading() : m_reading(WorkAhead::begin([] { FcInit(); })) {}

void FontConfigReading::finish()
{
    if (m_reading.valid())
        m_reading.get();
}
