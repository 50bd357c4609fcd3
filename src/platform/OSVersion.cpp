/*
 * Answers a fixed platform version unless a test has set another in its place.
 */
#include "platform/OSVersion.h"

namespace {
QString overridden;
}

QString OSVersion::versionString()
{
    return overridden.isEmpty() ? QStringLiteral("Mac OS X 10.6.8") : overridden;
}

void OSVersion::setVersionString(const QString& version)
{
    overridden = version;
}
