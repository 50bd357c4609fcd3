#pragma once

#include <QString>

// Which buttons of the search window are enabled while no search runs.
namespace SearchButtons {

struct Locations {
    bool checkAll = false;
    bool clearAll = false;
    bool search = false;
    bool remove = false;
    bool operator==(const Locations&) const = default;
};
// ticked of rows locations are ticked; selected: a location is selected.
Locations forLocations(int ticked, int rows, bool selected);

// A result's "In List" cell: whether an entry of the main list leads to its folder.
inline QString inListText(bool listed)
{
    return listed ? QStringLiteral("Yes") : QStringLiteral("No");
}

// The results button's caption for a result whose "In List" cell reads inList.
QString resultsCaption(const QString& inList);

inline const QString addCaption = QStringLiteral("Add to Library List");
inline const QString revealCaption = QStringLiteral("Reveal in Library List");

} // namespace SearchButtons
