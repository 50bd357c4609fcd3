/*
 * Builds an AliasRecord straight from the parsed property list, key by key, so that a test can
 * compare it with what AliasRecord::decode answers. sameRecord compares two such results.
 */
#pragma once

#include "formats/BinaryPlist.h"
#include "framework/FileName.h"
#include "platform/AliasRecord.h"

#include <QVariant>
#include <optional>

// An alias record as the whole property list reads, value by value: what AliasRecord::decode
// answers, however the bytes are laid out or damaged.
inline std::optional<AliasRecord> aliasRecordOfWholeRead(const QByteArray& bytes)
{
    const QVariant root = BinaryPlist::read(bytes);
    if (root.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap dict = root.toMap();
    // A name may be stored as bytes, decoded through FileName, or as text; a value of any other
    // type gives an empty string.
    const auto name = [](const QVariant& value) {
        if (value.typeId() == QMetaType::QByteArray)
            return FileName::decode(value.toByteArray());
        return value.typeId() == QMetaType::QString ? value.toString() : QString();
    };
    // Only a LongLong value counts; it is cast to unsigned, so a negative one wraps around.
    const auto integer = [&](const char* key) -> std::optional<quint64> {
        const QVariant value = dict.value(QLatin1StringView(key));
        return value.typeId() == QMetaType::LongLong ? std::optional(quint64(value.toLongLong())) : std::nullopt;
    };
    // A missing or non-integer version is nullopt, which never equals the current version, so the
    // record is refused.
    if (integer("version") != quint64(AliasRecord::currentVersion))
        return std::nullopt;
    AliasRecord record;
    record.targetPath = name(dict.value("path"));
    const QVariant isFolder = dict.value("isFolder");
    record.isFolder = isFolder.typeId() == QMetaType::Bool && isFolder.toBool();
    const QVariant names = dict.value("names");
    if (names.typeId() == QMetaType::QVariantList)
        for (const QVariant& each : names.toList())
            record.names.append(name(each));
    record.volumeName = name(dict.value("volumeName"));
    record.volumeUuid = name(dict.value("volumeUUID"));
    record.mountPoint = name(dict.value("mountPoint"));
    record.relativePath = name(dict.value("relativePath"));
    record.serverName = name(dict.value("server"));
    // A missing inode reads as 0.
    record.inode = integer("inode").value_or(0);
    return record;
}

// Whether two records hold the same, field by field; with targetOnly, only the fields
// a resolve reads.
inline bool sameRecord(const std::optional<AliasRecord>& a, const std::optional<AliasRecord>& b,
                       bool targetOnly = false)
{
    // Two absent records match; one absent and one present do not.
    if (!a || !b)
        return a.has_value() == b.has_value();
    const bool target = a->targetPath == b->targetPath && a->isFolder == b->isFolder && a->volumeName == b->volumeName
                     && a->volumeUuid == b->volumeUuid && a->mountPoint == b->mountPoint
                     && a->relativePath == b->relativePath;
    // With targetOnly, the names, server name and inode are left out of the comparison.
    return target && (targetOnly || (a->names == b->names && a->serverName == b->serverName && a->inode == b->inode));
}
