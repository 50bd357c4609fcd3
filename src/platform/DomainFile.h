#pragma once

#include "platform/PropertyList.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <optional>

// The file of a preference domain, as the reads (CFPreferencesMBS) and the writes
// (PreparedDomain) both take it. Domain "D" is ~/Library/Preferences/D.plist of the
// current user (for any host); an absolute path "/x/D" (without ".." parts) names
// the property list "/x/D.plist" itself.
namespace DomainFile {

// The domain's file; "" for a name that cannot be a file name, with the reason in why.
QString pathOf(const QString& applicationID, QString* why = nullptr);

// The bytes of a domain's file, read through its links: empty for a missing file;
// nothing, with the reason in why, for one that cannot be read.
std::optional<QByteArray> bytesOf(const QString& path, QString* why = nullptr);
// The values those bytes hold, and their form: none for no bytes; nothing, with the
// reason in why, for bytes that are no dictionary property list.
std::optional<QVariantMap> valuesOf(const QByteArray& bytes, PropertyList::Format* format = nullptr,
                                    QString* why = nullptr);

}
