#include "platform/FontConfigReading.h"

#include <fontconfig/fontconfig.h>

FontConfigReading::FontConfigReading() : m_reader([] { FcInit(); })
{
}

FontConfigReading::~FontConfigReading()
{
    finish();
}

void FontConfigReading::finish()
{
    if (m_reader.joinable())
        m_reader.join();
}
