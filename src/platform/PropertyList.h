#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// Property lists (binary and XML) in the value model the program uses:
//   string -> QString, integer -> qint64 (quint64 above the signed range),
//   real -> double, boolean -> bool, date -> QDateTime (UTC, to the millisecond),
//   data -> QByteArray, array -> QVariantList, dictionary -> QVariantMap.
// An invalid QVariant stands for "no value". The codecs are formats/BinaryPlist.h
// and formats/XmlPlist.h.
namespace PropertyList {

enum class Format { Binary, XML };

// Parses binary or XML data; an invalid QVariant when it is not a property list.
QVariant parse(const QByteArray& data, Format* format = nullptr);

// Encodes a value; an empty array (and the reason in error) when the value holds
// something the format cannot carry.
QByteArray serialize(const QVariant& value, Format format, QString* error = nullptr);
// Whether serialize can carry the string in the format: binary holds any Unicode
// text, XML no control character but tab, line feed and carriage return.
bool canHold(const QString& text, Format format);

// The largest file read as a property list.
constexpr qint64 largestFile = 64 * 1024 * 1024;

// Reads a whole file; an invalid QVariant when it is missing, unreadable, no
// regular file, over largestFile or no property list.
QVariant readFile(const QString& path, Format* format = nullptr);

}
