#pragma once

#include <QFont>
#include <QString>
#include <functional>

class QWidget;

// A font of the given size in classic 72-dpi points, one point a pixel, so that text
// fits the pixel layout of the windows. Without a family, the system's own font; a widget
// given it follows a change of the desktop's font in all but the size. A family the
// system lacks falls back to the desktop's family as it is now: for a font a widget keeps,
// use setFontInFamily.
QFont systemFont(int points, const QString& family = {});

// Gives widget font in the named family, or where the system lacks that family, in the
// desktop's family, now and again whenever the desktop's font changes.
void setFontInFamily(QWidget* widget, const QFont& font, const QString& family);

// Gives widget the font that recipe makes of the desktop's font for it (a title made
// bold and larger), now and again whenever the desktop's font changes.
void followDesktopFont(QWidget* widget, std::function<QFont(QFont)> recipe);
