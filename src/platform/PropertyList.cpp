/*
 * Picks the binary or XML codec from the data itself when parsing, writes a value in whichever
 * format is asked, and reads a whole file, following links and capped at largestFile, before
 * parsing it.
 */
#include "platform/PropertyList.h"

#include "formats/BinaryPlist.h"
#include "formats/PlistVariant.h"
#include "formats/XmlPlist.h"
#include "framework/RegularFile.h"

namespace PropertyList {

QVariant parse(const QByteArray& data, Format* format)
{
    const bool binary = BinaryPlist::isBinary(data);
    const QVariant value = binary ? BinaryPlist::read(data) : XmlPlist::read(data);
    // The format is set only on a successful parse, so a failed one leaves the caller's format as
    // it was.
    if (format && value.isValid())
        *format = binary ? Format::Binary : Format::XML;
    return value;
}

QByteArray serialize(const QVariant& value, Format format, QString* error)
{
    return format == Format::Binary ? BinaryPlist::write(value, error) : XmlPlist::write(value, error);
}

bool canHold(const QString& text, Format format)
{
    return format == Format::Binary ? PlistVariant::isText(text) : XmlPlist::canCarry(text);
}

QVariant readFile(const QString& path, Format* format)
{
    const std::optional<QByteArray> bytes = RegularFile::read(path, largestFile, RegularFile::Links::Follow);
    // Without bytes there is nothing to parse, so the invalid QVariant comes straight back.
    return bytes ? parse(*bytes, format) : QVariant();
}

}
