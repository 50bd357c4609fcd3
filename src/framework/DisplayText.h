#pragma once

#include <QString>

// Text kept with the Mac's carriage returns, with line feeds for the widgets that show it.
inline QString withLineFeeds(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
}
