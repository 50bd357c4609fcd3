#pragma once

#include <QString>
#include <QStringList>

// The stored search locations ("SV Prefs" line 36): the locations' paths joined by
// ":", with no escaping and no ticks.
namespace SearchList {

// The locations in stored order; empty parts (a hand-edited line) give none.
QStringList split(const QString& stored);
QString join(const QStringList& locations);

// A path holding ":" would come back as other locations, so it is never stored.
bool canStore(const QString& path);
// Only absolute paths are searched: anything else could reach find as an expression.
bool canSearch(const QString& path);

} // namespace SearchList
