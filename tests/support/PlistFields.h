#pragma once

#include "formats/BinaryPlist.h"
#include "formats/PlistVariant.h"

#include <QVariant>

// Whether a value read field by field gives what the whole read holds in its place: the
// same kind and, for each kind a field reads, the same value (an array member by member).
inline bool agreesWithWholeRead(const BinaryPlist::Fields::Value& field, const QVariant& whole)
{
    using Kind = PlistVariant::Kind;
    const Kind kind = PlistVariant::kindOf(whole);
    if (field.kind() != kind)
        return false;
    switch (kind) {
    case Kind::String: return field.toString() == whole.toString();
    case Kind::Data: return field.bytes() == whole.toByteArray();
    case Kind::Integer: return field.toInteger() == whole.toLongLong();
    case Kind::Boolean: return field.toBool() == whole.toBool();
    case Kind::Array: {
        const QVariantList members = whole.toList();
        if (field.size() != members.size())
            return false;
        for (qsizetype i = 0; i < members.size(); ++i)
            if (!agreesWithWholeRead(field.at(i), members[i]))
                return false;
        return true;
    }
    default: return true;
    }
}
