/*
 * Builds the context menu's item texts from a Context, and maps an item's text back to a Command.
 * The results page offers reveal and the results caption only. The locations page adds the
 * selection's items and the enabled bulk items, and always ends with Add....
 */
#include "search/SearchMenu.h"

#include <utility>

namespace SearchMenu {

QStringList items(const Context& context)
{
    QStringList menu;
    if (context.tab != LocationsTab) {
        if (context.selected)
            menu << QStringLiteral("Reveal In Finder") << separator << context.resultsCaption;
        return menu;
    }
    if (context.selected) {
        menu << QStringLiteral("Reveal In Finder") << QStringLiteral("Open In Finder")
             << QStringLiteral("Remove Search Location") << separator
             << (context.ticked ? QStringLiteral("Clear") : QStringLiteral("Check"));
    }
    if (context.checkAllEnabled)
        menu << QStringLiteral("Check All");
    if (context.clearAllEnabled)
        menu << QStringLiteral("Clear All");
    // A separator is added only when something comes before Add..., so with nothing selected and
    // both bulk items off the menu is just Add....
    if (!menu.isEmpty())
        menu << separator;
    menu << QStringLiteral("Add...");
    return menu;
}

Command commandFor(const QString& item)
{
    // These texts must match items() and the SearchButtons captions. Anything unmatched, the
    // separator included, gives None.
    static const std::pair<const char*, Command> commands[] = {
        {"Reveal In Finder", Command::RevealInFinder},
        {"Open In Finder", Command::OpenInFinder},
        {"Remove Search Location", Command::RemoveLocation},
        {"Check", Command::Check},
        {"Clear", Command::Clear},
        {"Check All", Command::CheckAll},
        {"Clear All", Command::ClearAll},
        {"Reveal In Library List", Command::RevealInLibraryList},
        {"Add to Library List", Command::AddToLibraryList},
        {"Add...", Command::Add},
    };
    for (const auto& [text, command] : commands) {
        if (item.compare(QLatin1String(text), Qt::CaseInsensitive) == 0)
            return command;
    }
    return Command::None;
}

} // namespace SearchMenu
