/*
 * Splits and joins the colon-separated stored locations, and tests whether a path may be stored or
 * searched.
 */
#include "search/SearchList.h"

namespace SearchList {

QStringList split(const QString& stored)
{
    return stored.split(u':', Qt::SkipEmptyParts);
}

QString join(const QStringList& locations)
{
    return locations.join(u':');
}

bool canStore(const QString& path)
{
    return !path.contains(u':');
}

bool canSearch(const QString& path)
{
    return path.startsWith(u'/');
}

} // namespace SearchList
