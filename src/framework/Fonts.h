#pragma once

#include <QFont>
#include <QString>
#include <functional>

class QWidget;

// A font of the given size in classic 72-dpi points, one point a pixel, so that text
// fits the pixel layout of the windows. Without a family, the system's own font; a widget
// given it follows a change of the desktop's font in all but the size.
QFont systemFont(int points, const QString& family = {});

// Gives widget the font that recipe makes of the desktop's font for it (a title made
// bold and larger), now and again whenever the desktop's font changes.
void followDesktopFont(QWidget* widget, std::function<QFont(QFont)> recipe);
