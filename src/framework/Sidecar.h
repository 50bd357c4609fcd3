#pragma once

#include "formats/AppleDouble.h"

#include <QString>

// The AppleDouble sidecar "._<name>" that stands beside an item.
namespace Sidecar {
bool isSidecarName(const QString& name);
QString pathFor(const QString& itemPath);
AppleDouble read(const QString& itemPath);        // empty when there is none or it is damaged
bool write(const QString& itemPath, const AppleDouble& sidecar, QString* error = nullptr);
}
