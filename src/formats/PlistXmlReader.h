#pragma once

#include "formats/PlistDocument.h"

#include <QByteArray>
#include <memory>

// Reads the XML property-list format from bytes (UTF-8, as written by the
// property-list writers of the photo applications): the XML declaration, a
// DOCTYPE, comments and processing instructions are passed over; texts may hold
// the five predefined entities, character references and CDATA sections.
//
// Texts stay where they are in the given bytes (those that need decoding are decoded
// in place), so reading a file costs little more memory than the file itself.
namespace PlistXmlReader {

// The parsed document, or null when the bytes are not a well-formed property list
// (also when they hold a value of an unknown or malformed kind anywhere).
std::shared_ptr<const PlistDocument> parse(QByteArray bytes);

// The same over memory the caller provides, whatever it held before: the bytes, and
// room for the node table of at least tableSize(bytes.size) bytes. Null also when the
// table is smaller.
std::shared_ptr<const PlistDocument> parse(PlistMemory bytes, PlistMemory table);
qsizetype tableSize(qsizetype bytes);

}
