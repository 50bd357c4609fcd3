/*
 * Implements reads over a parsed PlistDocument, which keeps each node's stored kind in kinds, its
 * payload in nodes and container children in members, all indexed by node number. A value is the
 * shared document pointer plus a node index, so copies share one document; rootOf uses node 0.
 * Each typed reader goes through requireKind, whose kind() call reaches document(); that throws
 * NilObjectException on no object, and a wrong kind throws TypeMismatchException naming both
 * kinds. castTo is the throwing path for the container conversions.
 */
#include "libinfo/PlistValue.h"

#include "formats/PlistDocument.h"
#include "framework/RuntimeException.h"

#include <cmath>
#include <limits>

namespace {

QString kindName(PlistKind kind)
{
    switch (kind) {
    case PlistKind::Dictionary: return QStringLiteral("dictionary");
    case PlistKind::Array: return QStringLiteral("array");
    case PlistKind::String: return QStringLiteral("string");
    case PlistKind::Number: return QStringLiteral("number");
    case PlistKind::Boolean: return QStringLiteral("boolean");
    case PlistKind::Date: return QStringLiteral("date");
    case PlistKind::Data: return QStringLiteral("data");
    }
    return {};
}

} // namespace

PlistValue PlistValue::rootOf(std::shared_ptr<const PlistDocument> doc)
{
    return doc ? PlistValue(std::move(doc), 0) : PlistValue();
}

const PlistDocument& PlistValue::document() const
{
    if (!m_doc)
        throw NilObjectException(QStringLiteral("The property-list value is nil"));
    return *m_doc;
}

PlistKind PlistValue::kind() const
{
    // Three stored numeric kinds become Number and True/False become Boolean; integerValue,
    // doubleValue and boolValue read the stored kind directly where the difference matters.
    switch (document().kinds[m_node]) {
    case PlistDocument::Dictionary: return PlistKind::Dictionary;
    case PlistDocument::Array: return PlistKind::Array;
    case PlistDocument::String: return PlistKind::String;
    case PlistDocument::Integer:
    case PlistDocument::Unsigned:
    case PlistDocument::Real: return PlistKind::Number;
    case PlistDocument::True:
    case PlistDocument::False: return PlistKind::Boolean;
    case PlistDocument::Date: return PlistKind::Date;
    case PlistDocument::Data: return PlistKind::Data;
    }
    return PlistKind::Data;
}

bool PlistValue::isFloating() const
{
    // The isNil guard makes no object answer false instead of throwing from document().
    return !isNil() && document().kinds[m_node] == PlistDocument::Real;
}

namespace {

void requireKind(const PlistValue& value, PlistKind kind)
{
    if (value.kind() != kind)
        throw TypeMismatchException(
            QStringLiteral("Expected a %1, found a %2").arg(kindName(kind), kindName(value.kind())));
}

} // namespace

QString PlistValue::text() const
{
    requireKind(*this, PlistKind::String);
    return document().text(m_node);
}

qint64 PlistValue::integerValue() const
{
    requireKind(*this, PlistKind::Number);
    const PlistDocument::Node& node = document().nodes[m_node];
    if (document().kinds[m_node] == PlistDocument::Integer)
        return node.integer;
    // An Unsigned node is answered with the qint64 maximum without reading its payload.
    if (document().kinds[m_node] == PlistDocument::Unsigned)
        return std::numeric_limits<qint64>::max();
    // NaN has no integer value, so it reads as 0.
    if (std::isnan(node.real))
        return 0;
    constexpr double lowest = double(std::numeric_limits<qint64>::min());
    // lowest is -2^63, which a double holds exactly, so reals at or below it clamp to min and
    // reals from 2^63 up clamp to max. Only values that fit reach the cast, which cuts toward
    // zero: -3.9 gives -3.
    constexpr double beyond = -lowest; // 2^63, the first value past the range
    if (node.real <= lowest)
        return std::numeric_limits<qint64>::min();
    if (node.real >= beyond)
        return std::numeric_limits<qint64>::max();
    return qint64(node.real);
}

double PlistValue::doubleValue() const
{
    requireKind(*this, PlistKind::Number);
    const PlistDocument::Node& node = document().nodes[m_node];
    switch (document().kinds[m_node]) {
    case PlistDocument::Real: return node.real;
    // An unsigned value above 2^53 loses low bits when converted to double.
    case PlistDocument::Unsigned: return double(node.unsignedInteger);
    default: return double(node.integer);
    }
}

bool PlistValue::boolValue() const
{
    requireKind(*this, PlistKind::Boolean);
    return document().kinds[m_node] == PlistDocument::True;
}

QDateTime PlistValue::dateValue() const
{
    requireKind(*this, PlistKind::Date);
    return document().date(m_node);
}

QByteArray PlistValue::dataValue() const
{
    requireKind(*this, PlistKind::Data);
    return document().data(m_node);
}

PlistValue PlistValue::castTo(PlistKind kind) const
{
    // No object passes through unchanged, so toDictionary and toArray on a missing value give an
    // empty container handle instead of throwing.
    if (isNil() || this->kind() == kind)
        return *this;
    throw IllegalCastException(
        QStringLiteral("A %1 cannot be used as a %2").arg(kindName(this->kind()), kindName(kind)));
}

PlistDictionary PlistValue::toDictionary() const
{
    return PlistDictionary(castTo(PlistKind::Dictionary));
}

PlistArray PlistValue::toArray() const
{
    return PlistArray(castTo(PlistKind::Array));
}

int PlistDictionary::count() const
{
    return int(document().nodes[m_node].extent.length);
}

PlistValue PlistDictionary::value(const QString& key) const
{
    const PlistDocument& doc = document();
    const QByteArray utf8 = key.toUtf8();
    // lookup compares the key's UTF-8 bytes and answers a negative node when the key is absent.
    const qint64 node = doc.lookup(m_node, {utf8.constData(), size_t(utf8.size())});
    return node < 0 ? PlistValue() : PlistValue(m_doc, quint32(node));
}

int PlistArray::count() const
{
    return int(document().nodes[m_node].extent.length);
}

PlistValue PlistArray::at(int index) const
{
    const PlistDocument& doc = document();
    const PlistDocument::Node& node = doc.nodes[m_node];
    // The unsigned comparison, made after the negative check, also rejects index == length; a
    // 3-element array accepts 0 to 2.
    if (index < 0 || quint32(index) >= node.extent.length)
        throw OutOfBoundsException(QStringLiteral("Index %1 is outside the array").arg(index));
    // members holds container children end to end, and extent.first is where this array's children
    // start within it.
    return PlistValue(m_doc, doc.members[node.extent.first + quint32(index)]);
}
