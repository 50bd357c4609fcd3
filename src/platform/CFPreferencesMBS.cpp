// The name is kept as the design gives it.
#include "platform/CFPreferencesMBS.h"

#include "framework/FileCalls.h"
#include "platform/PreparedDomain.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QHash>

namespace {

// Changes set but not yet synchronized, by domain; an invalid value removes its key.
QHash<QString, QVariantMap>& pendingChanges()
{
    static QHash<QString, QVariantMap> pending;
    return pending;
}

QString preferencesFolder()
{
    return QDir::homePath() + QStringLiteral("/Library/Preferences");
}

bool isValidDomainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// An absolute path names the property list at that path plus ".plist"; a path that
// climbs out through ".." could name anything, so it names none.
bool isValidDomainPath(const QString& path)
{
    return path.startsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('/')) && !path.contains(QChar(0))
        && !path.split(QLatin1Char('/')).contains(QLatin1String(".."));
}

// The domain's values as stored. A missing or empty file holds none; a file that is
// no dictionary property list answers nullopt.
std::optional<QVariantMap> storedValues(const QString& path, PropertyList::Format* format)
{
    const FileCalls::Kind kind = FileCalls::targetKindOf(path);
    if (kind == FileCalls::Kind::Missing || (kind == FileCalls::Kind::File && FileCalls::sizeOf(path) == 0))
        return QVariantMap();
    const QVariant root = PropertyList::readFile(path, format);
    if (root.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return root.toMap();
}

QString noFile(const QString& applicationID)
{
    return QStringLiteral("%1 names no preferences file").arg(applicationID);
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
    if (applicationID.startsWith(QLatin1Char('/')))
        return isValidDomainPath(applicationID) ? applicationID + QStringLiteral(".plist") : QString();
    if (!isValidDomainName(applicationID))
        return {};
    return preferencesFolder() + QLatin1Char('/') + applicationID + QStringLiteral(".plist");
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
    const QString path = domainFile(applicationID);
    if (path.isEmpty()) {
        if (error)
            *error = noFile(applicationID);
        return false;
    }
    // A failed write drops its changes: the domain stays as it is on disk.
    const QVariantMap changes = pendingChanges().take(applicationID);
    if (changes.isEmpty())
        return true;
    std::optional<PreparedDomain> prepared = PreparedDomain::prepare({applicationID, changes}, error);
    return prepared && prepared->commit(error);
}
