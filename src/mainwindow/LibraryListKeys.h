#pragma once

#include <QString>
#include <QStringList>

// What a key typed in the library list does, and the type-ahead search.
namespace LibraryListKeys {

enum Action {
    DeleteRow,     // Backspace or Delete
    ReturnKey,     // Return on a selected row: launch or rename, as ReturnKeySelect says
    EnterKey,      // Enter on a selected row: as EnterKeySelect says
    SelectFirst,   // Command-Up
    SelectLast,    // Command-Down
    FocusInfoList, // Tab while the drawer's list can take the focus
    PassOn,        // Tab otherwise, and every key that types nothing: left to the list box and the menus
    PathModeLeft,  // Left arrow
    PathModeRight, // Right arrow
    TypeAhead,     // a typed character, Return and Enter without a row, plain Up and Down
};

struct Context {
    bool rowSelected = false;
    bool commandHeld = false;
    bool controlHeld = false;    // the Mac's Control key (Meta)
    bool infoListUsable = false; // the drawer is open and its list shows rows
};

// `key` is one character in the Mac's codes (MacKeys), or "" for a key without
// text (a modifier alone, a function key). A typed character is a printable one
// with neither Command nor Control held; any other key that is not one of the
// list's own types nothing, so it leaves the selection alone.
Action actionFor(const QString& key, const Context& context);

// The path-mode segment one step left (-1) or right (+1) of `mode`, wrapping 0..3.
int steppedPathMode(int mode, int step);

// The first of `names` that begins with `typed`, ignoring case; -1 when none does.
int firstMatch(const QStringList& names, const QString& typed);

} // namespace LibraryListKeys
