#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// Property lists (binary and XML) in the value model the program uses:
//   string -> QString, integer -> qint64, real -> double, boolean -> bool,
//   date -> QDateTime (UTC), data -> QByteArray, array -> QVariantList,
//   dictionary -> QVariantMap.
// An invalid QVariant stands for "no value".
namespace PropertyList {

enum class Format { Binary, XML };

// Parses binary or XML data; an invalid QVariant when it is not a property list.
QVariant parse(const QByteArray& data, Format* format = nullptr);

// Encodes a value; an empty array when the value holds a type a property list
// cannot carry.
QByteArray serialize(const QVariant& value, Format format);

// Reads a whole file; an invalid QVariant when it is missing, unreadable or no
// property list.
QVariant readFile(const QString& path, Format* format = nullptr);

}
