#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// The value model both property-list formats read into and write from:
//   string -> QString (any Unicode text, U+0000 and characters beyond the BMP too),
//   integer -> qint64, or quint64 above the signed range, real -> double,
//   boolean -> bool, date -> QDateTime in UTC (to the millisecond),
//   data -> QByteArray, array -> QVariantList (a QStringList is written as one),
//   dictionary -> QVariantMap.
// An invalid QVariant stands for "no value".
namespace PlistVariant {

// Containers nest at most this deep; deeper input is refused, so no reader or
// writer can exhaust the call stack.
constexpr int maxDepth = 512;

enum class Kind { Unsupported, Boolean, Integer, Unsigned, Real, String, Date, Data, Array, Dictionary };
Kind kindOf(const QVariant& value);
QString unsupportedReason(const QVariant& value);

// Whether a string is Unicode text: no half of a surrogate pair on its own (as a
// file name's byte that is not UTF-8 is held, see framework/FileName.h). Readers
// of other programs refuse a property list holding such a string, so no writer
// stores one.
bool isText(const QString& text);
QString notTextReason();

// Dates are stored as seconds from 2001-01-01 00:00:00 UTC. A count that is not a
// finite number of a date Qt can hold gives an invalid QDateTime.
QDateTime dateFromSeconds(double seconds);
double secondsOf(const QDateTime& date);

} // namespace PlistVariant
