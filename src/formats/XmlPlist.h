#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// The XML property-list format in the value model of PlistVariant.h. Reading goes
// through PlistXmlReader. The format stores dates to the second, and XML cannot
// carry U+0000 and the other control characters but tab, line feed and carriage
// return: such a string is refused by write (the binary format carries it).
namespace XmlPlist {

// The root value; an invalid QVariant when the bytes are not a well-formed
// property list, a date is no calendar date, or containers nest too deep.
QVariant read(const QByteArray& bytes);

// The encoded value (UTF-8, tab-indented); empty, with the reason in error, when
// the value holds something the format cannot carry.
QByteArray write(const QVariant& value, QString* error = nullptr);

// Whether write can carry the string: Unicode text (PlistVariant::isText) of
// characters XML allows.
bool canCarry(const QString& text);

} // namespace XmlPlist
