#include "framework/ResourceFork.h"

#include "framework/Sidecar.h"

namespace {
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

bool ResourceFork::addResource(const QByteArray& data, const QString& type, int id,
                               const QString& name)
{
    m_map.add({code(type), qint16(id), name.toLatin1(), 0, data});
    return save();
}

bool ResourceFork::removeResource(const QString& type, int id)
{
    return m_map.remove(code(type), qint16(id)) && save();
}

// The sidecar is read again so that Finder info written meanwhile is kept.
bool ResourceFork::save()
{
    AppleDouble sidecar = Sidecar::read(m_itemPath);
    sidecar.setResourceFork(m_map.encode());
    return Sidecar::write(m_itemPath, sidecar, &m_error);
}
