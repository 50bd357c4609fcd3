#pragma once

#include <QList>

// The pages of the Preferences sheet. A page's number is the index of its radio
// button, the page panel's value and the remembered page; -1 stands for all pages.
namespace PrefsPages {

enum Page { General = 0, Startup = 1, Launch = 2, DockMenu = 3, ILifeApps = 4, ShvMenu = 5 };
constexpr int count = 6;
constexpr int all = -1;

// The nearest page after (direction 1) or before (direction -1) current whose
// button is enabled, going round from the last page to the first and back; current
// itself when no other page is enabled.
int stepped(int current, int direction, const QList<bool>& enabled);

// value when it lies from low to high, else fallback: a hand-edited setting never
// selects a control that does not exist.
int inRangeOr(int value, int low, int high, int fallback);

} // namespace PrefsPages
