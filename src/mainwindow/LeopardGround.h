#pragma once

#include <QColor>

// The grey the main window is filled with in its later look (ListWindow::leopardLook).
inline const QColor leopardGround{180, 180, 180};
