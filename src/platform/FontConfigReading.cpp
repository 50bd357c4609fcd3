#include "platform/FontConfigReading.h"

#include <fontconfig/fontconfig.h>

FontConfigReading::FontConfigReading()
    : m_reading(std::async(std::launch::async | std::launch::deferred, [] { FcInit(); }))
{
}

void FontConfigReading::finish()
{
    if (m_reading.valid())
        m_reading.get();
}
