#include "platform/FontConfigReading.h"

#include "framework/ThreadRoom.h"

#include <fontconfig/fontconfig.h>

FontConfigReading::FontConfigReading() : m_reading(std::async(ThreadRoom::launch(), [] { FcInit(); })) {}

void FontConfigReading::finish()
{
    if (m_reading.valid())
        m_reading.get();
}
