/*
 * Wrapping step to the nearest enabled page, and a range check with fallback.
 */
#include "prefs/PrefsPages.h"

namespace PrefsPages {

int stepped(int current, int direction, const QList<bool>& enabled)
{
    const int pages = int(enabled.size());
    for (int step = 1; step < pages; ++step) {
        // Double modulo keeps the page non-negative: current 0, direction -1, six pages gives ((-1
        // % 6) + 6) % 6 = 5.
        const int page = ((current + direction * step) % pages + pages) % pages;
        if (enabled.at(page))
            return page;
    }
    return current;
}

int inRangeOr(int value, int low, int high, int fallback)
{
    return value >= low && value <= high ? value : fallback;
}

} // namespace PrefsPages
