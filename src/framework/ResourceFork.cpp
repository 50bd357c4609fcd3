/*
 * Wraps a resource map decoded from an item's AppleDouble sidecar. Queries are answered from the
 * map decoded at construction, or from the one the last change left. Each change goes through
 * change(), which loads the sidecar again and parses its fork with ResourceMap::read. It then
 * applies an edit lambda to that fresh map and writes the sidecar back, so the map in memory is
 * replaced by the disk's copy before every edit.
 */
#include "framework/ResourceFork.h"

#include "framework/FileName.h"
#include "framework/Sidecar.h"

namespace {
// Latin-1 bytes, padded with spaces or cut to four: "ic" becomes "ic  " and "ABCDE" becomes
// "ABCD".
QByteArray code(const QString& type)
{
    return type.toLatin1().leftJustified(4, ' ', true);
}
} // namespace

ResourceFork::ResourceFork(const QString& itemPath)
    : m_itemPath(itemPath), m_map(ResourceMap::decode(Sidecar::read(itemPath).resourceFork()))
{
}

bool ResourceFork::hasResource(const QString& type, int id) const
{
    return m_map.find(code(type), qint16(id)) != nullptr;
}

QByteArray ResourceFork::getResource(const QString& type, int id) const
{
    const auto* found = m_map.find(code(type), qint16(id));
    return found ? found->data : QByteArray();
}

QString ResourceFork::resourceName(const QString& type, int id) const
{
    const auto* found = m_map.find(code(type), qint16(id));
    return found ? QString::fromLatin1(found->name) : QString();
}

bool ResourceFork::addResource(const QByteArray& data, const QString& type, int id, const QString& name)
{
    return change([&](ResourceMap& map) {
        map.add({code(type), qint16(id), name.toLatin1(), 0, data});
        return true;
    });
}

bool ResourceFork::removeResource(const QString& type, int id)
{
    return change([&](ResourceMap& map) { return map.remove(code(type), qint16(id)); });
}

bool ResourceFork::addResources(const QString& type, const QList<std::pair<int, QByteArray>>& resources)
{
    return change([&](ResourceMap& map) {
        for (const auto& [id, data] : resources)
            map.add({code(type), qint16(id), QByteArray(), 0, data});
        return true;
    });
}

bool ResourceFork::removeResources(const QString& type, const QList<int>& ids)
{
    return change([&](ResourceMap& map) {
        bool removed = false;
        for (const int id : ids)
            removed = map.remove(code(type), qint16(id)) || removed;
        return removed;
    });
}

// Applies a change to the fork as it is on disk now; apply answers false when
// there is nothing to change.
template <typename Change>
bool ResourceFork::change(Change apply)
{
    // A sidecar that could not be read is never replaced: what it holds would be lost.
    std::optional<AppleDouble> sidecar = Sidecar::load(m_itemPath, &m_error);
    if (!sidecar)
        return false;
    const QByteArray stored = sidecar->resourceFork();
    std::optional<ResourceMap> current = ResourceMap::read(stored);
    if (!current) {
        m_error = QStringLiteral("the resource fork of %1 is damaged").arg(FileName::shown(m_itemPath));
        qWarning("%s", qUtf8Printable(m_error));
        return false;
    }
    // m_map takes the disk's state before apply, so even a change that does nothing leaves this
    // object showing the fork as it is now.
    m_map = std::move(*current);
    // Nothing is written when the edit reports no change.
    if (!apply(m_map))
        return false;
    sidecar->setResourceFork(m_map.encode());
    return Sidecar::write(m_itemPath, *sidecar, &m_error);
}
