#pragma once

#include "framework/FileCalls.h"

#include <QLatin1String>
#include <QString>
#include <QtGlobal>

// Facts about the entries of a folder that the file layer and every layer above it
// test against, each written here once.

// Bits of an item's Finder flags, which its sidecar keeps.
namespace FinderFlags {
constexpr quint16 isInvisible = 0x4000;
constexpr quint16 isAlias = 0x8000;
}

// The sidecar of an item stands beside it under this prefix and the item's name.
constexpr QLatin1String sidecarPrefix("._");

inline QString sidecarName(const QString& itemName)
{
    QString name;
    name.reserve(sidecarPrefix.size() + itemName.size());
    return name.append(sidecarPrefix).append(itemName);
}

// The name of the item beside which a sidecar of this name stands.
inline QString itemNameOf(const QString& sidecarName)
{
    return sidecarName.mid(sidecarPrefix.size());
}

// Whether anything is at a path, a link (even a broken one) counting as something.
inline bool isPresent(const QString& path)
{
    return FileCalls::kindOf(path) != FileCalls::Kind::Missing;
}

// Whether two paths reach one file, as two names that differ only in letter case do
// where the file system ignores it (a link is compared as a link).
inline bool isSameFile(const QString& path, const QString& other)
{
    const std::optional<FileCalls::Identity> first = FileCalls::identityOf(path);
    const std::optional<FileCalls::Identity> second = FileCalls::identityOf(other);
    return first && second && first->isSameFile(*second);
}
