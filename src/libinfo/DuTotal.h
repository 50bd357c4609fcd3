#pragma once

#include <QByteArray>
#include <QString>

// The size text of a finished `du -ch`: the total of its last line, with its unit
// letter spaced off and "B" added ("1.2G" reads "1.2 GB", "345K" "345 KB"), or
// "(Error)" when du failed or printed no total.
QString duTotal(int exitCode, const QByteArray& output);
