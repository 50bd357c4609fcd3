#pragma once

#include <QList>

class QWidget;

// The program's windows from the front to the back. Qt tells which window was
// activated but keeps no stacking order, so the order is kept here: the most
// recently activated window first, then the others in no particular order. Only
// windows the window manager places count: a tray icon's window does not.
namespace WindowOrder {
QList<QWidget*> frontToBack();
}
