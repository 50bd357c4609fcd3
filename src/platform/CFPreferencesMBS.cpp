// The name is kept as the design gives it.
#include "platform/CFPreferencesMBS.h"

#include "platform/DomainFile.h"
#include "platform/PreparedDomain.h"
#include "platform/PropertyList.h"

#include <QHash>

namespace {

// Changes set but not yet synchronized, by domain; an invalid value removes its key.
QHash<QString, QVariantMap>& pendingChanges()
{
    static QHash<QString, QVariantMap> pending;
    return pending;
}

// The domain's values as stored: none for a missing or empty file; nullopt for one
// that cannot be read or is no dictionary property list.
std::optional<QVariantMap> storedValues(const QString& path, PropertyList::Format* format)
{
    const std::optional<QByteArray> bytes = DomainFile::bytesOf(path);
    return bytes ? DomainFile::valuesOf(*bytes, format) : std::nullopt;
}

} // namespace

PropertyList::Format CFPreferencesMBS::formatOf(const QString& applicationID)
{
    PropertyList::Format format = PropertyList::Format::Binary;
    const QString path = domainFile(applicationID);
    if (!path.isEmpty())
        storedValues(path, &format);
    return format;
}

QString CFPreferencesMBS::domainFile(const QString& applicationID)
{
    return DomainFile::pathOf(applicationID);
}

void CFPreferencesMBS::SetAppValue(const QString& key, const QVariant& value, const QString& applicationID)
{
    if (!domainFile(applicationID).isEmpty())
        pendingChanges()[applicationID].insert(key, value);
}

QVariant CFPreferencesMBS::CopyAppValue(const QString& key, const QString& applicationID)
{
    const QString path = domainFile(applicationID);
    if (path.isEmpty())
        return {};
    const auto pending = pendingChanges().constFind(applicationID);
    if (pending != pendingChanges().cend() && pending->contains(key))
        return pending->value(key);
    return storedValues(path, nullptr).value_or(QVariantMap()).value(key);
}

bool CFPreferencesMBS::AppSynchronize(const QString& applicationID, QString* error)
{
    if (DomainFile::pathOf(applicationID, error).isEmpty())
        return false;
    // A failed write drops its changes: the domain stays as it is on disk.
    const QVariantMap changes = pendingChanges().take(applicationID);
    if (changes.isEmpty())
        return true;
    std::optional<PreparedDomain> prepared = PreparedDomain::prepare({applicationID, changes}, error);
    return prepared && prepared->commit(error);
}
