#pragma once

#include <QString>

// The system's version in the form the program tests against ("Mac OS X 10.6.8").
// This platform reports 10.6, the newest look the program knows; tests may set
// another version to reach the paths for older systems.
namespace OSVersion {
QString versionString();
void setVersionString(const QString& version); // "" restores the platform's own
}
