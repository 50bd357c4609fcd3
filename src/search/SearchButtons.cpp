/*
 * Turns tick counts and the selection into button states, and turns a result's In List text into a
 * caption.
 */
#include "search/SearchButtons.h"

namespace SearchButtons {

Locations forLocations(int ticked, int rows, bool selected)
{
    Locations buttons;
    // With zero rows, Check All still enables.
    buttons.checkAll = ticked == 0 || ticked < rows;
    buttons.clearAll = ticked > 0;
    buttons.search = ticked > 0;
    buttons.remove = selected;
    return buttons;
}

QString resultsCaption(const QString& inList)
{
    return inList == QLatin1String("No") ? addCaption : revealCaption;
}

} // namespace SearchButtons
