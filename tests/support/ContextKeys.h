#pragma once

#include "WaitUntil.h"
#include "mainwindow/ListBox3.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

// The keys that ask for the context menu of a list's selected row.
struct ContextKey {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
inline const ContextKey contextKeys[] = {
    {"the Menu key", Qt::Key_Menu, Qt::NoModifier},
    {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier},
};

// The menu's items once it shows ("-" for a separator); empty when it did not show.
inline QStringList itemsOnceShown(const QMenu* menu)
{
    QStringList items;
    if (!waitUntil([menu] { return menu->isVisible(); }))
        return items;
    for (const QAction* action : menu->actions())
        items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return items;
}

// Whether the menu opened at the row: asked for at a point on the row, and with a
// corner there (it opens upwards when it does not fit below).
inline bool opensAtRow(const QMenu* menu, const ListBox3* list, int row)
{
    const QRect place = list->visualRect(list->rows().index(row, 0));
    const QRect onScreen(list->viewport()->mapToGlobal(place.topLeft()), place.size());
    const QPoint at = list->ContextualMenuPosition();
    return onScreen.contains(at) && menu->geometry().adjusted(-1, -1, 1, 1).contains(at);
}
