/*
 * Maps one key press, with the list's state and the held modifiers, to what the library list
 * should do. It also steps the path mode round its four segments and finds the first row a
 * type-ahead prefix matches. The three functions share no state; the caller fills a Context for
 * each key.
 */
#include "mainwindow/LibraryListKeys.h"

namespace LibraryListKeys {

namespace {
enum Key : char16_t {
    Enter = 3,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Left = 28,
    Right = 29,
    Up = 30,
    Down = 31,
    Delete = 127
};
constexpr int pathModeCount = 4;

// A shortcut's key (Command or Control held) and a control code type nothing.
bool isTyped(QChar c, const Context& context)
{
    return c.isPrint() && !context.commandHeld && !context.controlHeld;
}
} // namespace

Action actionFor(const QString& key, const Context& context)
{
    // An empty string (a key without text) or a longer one is never one of the list's keys.
    if (key.size() != 1)
        return PassOn;
    switch (key.front().unicode()) {
    case Backspace:
    case Delete: return DeleteRow;
    case Return: return context.rowSelected ? ReturnKey : TypeAhead;
    case Enter: return context.rowSelected ? EnterKey : TypeAhead;
    case Up: return context.commandHeld ? SelectFirst : TypeAhead;
    case Down: return context.commandHeld ? SelectLast : TypeAhead;
    case Tab: return context.infoListUsable ? FocusInfoList : PassOn;
    case Left: return PathModeLeft;
    case Right: return PathModeRight;
    default: return isTyped(key.front(), context) ? TypeAhead : PassOn;
    }
}

int steppedPathMode(int mode, int step)
{
    // Example: mode 3 with step +1 gives 4, which wraps to 0; mode 0 with step -1 gives -1, which
    // wraps to 3.
    const int next = mode + step;
    if (next < 0)
        return pathModeCount - 1;
    return next >= pathModeCount ? 0 : next;
}

int firstMatch(const QStringList& names, const QString& typed)
{
    for (int row = 0; row < names.size(); ++row)
        if (names[row].startsWith(typed, Qt::CaseInsensitive))
            return row;
    return -1;
}

} // namespace LibraryListKeys
