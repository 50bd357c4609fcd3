#pragma once

#include <QString>

// The order in which the menu lists its library items, the order a file manager
// shows names in, the same in every locale: paths relative to the list folder go
// folder by folder (a folder's entries right after it); names compare ignoring
// letter case, with runs of digits by their value ("Trip 2" before "Trip 10"); two
// names that still compare equal go by their exact text.
namespace LibraryOrder {

// Whether relative path a comes before b.
bool before(const QString& a, const QString& b);

} // namespace LibraryOrder
