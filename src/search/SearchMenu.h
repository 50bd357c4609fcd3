#pragma once

#include <QString>
#include <QStringList>

// The search window's context menu: its items for the page and selection, and the
// command an item's text names.
namespace SearchMenu {

enum Tab { LocationsTab = 0, ResultsTab = 1 };

struct Context {
    int tab = LocationsTab;
    bool selected = false; // the page's list has a selected row
    bool ticked = false;   // the selected location is ticked
    bool checkAllEnabled = false;
    bool clearAllEnabled = false;
    QString resultsCaption; // the results button's caption
};

inline const QString separator = QStringLiteral("-");

// The items in menu order; separator stands for a dividing line.
QStringList items(const Context& context);

enum class Command {
    None,
    RevealInFinder,
    OpenInFinder,
    RemoveLocation,
    Check,
    Clear,
    CheckAll,
    ClearAll,
    RevealInLibraryList,
    AddToLibraryList,
    Add
};
// The command an item's text names, its letter case ignored.
Command commandFor(const QString& item);

} // namespace SearchMenu
