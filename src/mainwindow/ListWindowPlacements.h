#pragma once

#include "framework/ControlPlacement.h"

#include <vector>

// The main window's controls that have a place, in creation order, as designed for
// its 600 x 275 content area.
namespace ListWindowPlacements {
QSize designSize();
QSize minimumSize();
QSize maximumSize();
const std::vector<ControlPlacement>& table();
const ControlPlacement& find(const QString& name, int index = -1);
}
