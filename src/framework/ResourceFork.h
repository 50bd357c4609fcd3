#pragma once

#include "formats/ResourceMap.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

// An item's resource fork, kept in its AppleDouble sidecar. Resources are named
// by a four-character type and a 16-bit id. Every change reads the sidecar afresh,
// applies itself and writes the sidecar back at once (whole and atomically), so
// several ResourceFork objects on one item never undo each other's changes, and
// Finder info stays as it is. A fork that is there but cannot be read is never
// overwritten.
class ResourceFork {
public:
    explicit ResourceFork(const QString& itemPath);

    bool hasResource(const QString& type, int id) const;
    QByteArray getResource(const QString& type, int id) const; // empty when absent
    QString resourceName(const QString& type, int id) const;   // "" when absent
    int count() const { return int(m_map.resources().size()); }

    bool addResource(const QByteArray& data, const QString& type, int id, const QString& name = {});
    bool removeResource(const QString& type, int id);
    // Several resources of one type in one write, so a kill leaves all or none.
    bool addResources(const QString& type, const QList<std::pair<int, QByteArray>>& resources);
    bool removeResources(const QString& type, const QList<int>& ids);
    void close() {}
    QString lastError() const { return m_error; }

private:
    template <typename Change>
    bool change(Change apply);
    QString m_itemPath;
    ResourceMap m_map;
    QString m_error;
};
