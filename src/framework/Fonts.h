#pragma once

#include <QFont>
#include <QString>

// A font of the given size in classic 72-dpi points, one point a pixel, so that text
// fits the pixel layout of the windows. Without a family, the system's own font.
QFont systemFont(int points, const QString& family = {});
