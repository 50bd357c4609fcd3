#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// A mounted volume as aliases describe it.
struct Volume {
    QString name; // the file system's label, else the mount point's base name
    QString uuid; // "" when the file system has none
    QString mountPoint;
    QString device;
    QString server; // the server of a network volume, else ""
};

// The volumes mounted now, read from /proc/self/mountinfo with labels and UUIDs
// from /dev/disk/by-label and /dev/disk/by-uuid. Tests put a table of their own
// in place of the system's, and a hook in place of mounting.
namespace Volumes {
QList<Volume> mounted();
std::optional<Volume> containing(const QString& path); // the volume with the longest mount point
std::optional<Volume> withUuid(const QString& uuid);
std::optional<Volume> withName(const QString& name);
// Asks udisks to mount the volume with this UUID, without asking the user.
bool mount(const QString& uuid);

void setFakeTable(std::optional<QList<Volume>> table);
void setMountHook(std::function<bool(const QString& uuid)> hook);

// Reads mountinfo text; uuids and labels are keyed by canonical device path.
QList<Volume> parseMountInfo(const QByteArray& mountInfo, const std::function<QString(const QString&)>& canonicalDevice,
                             const QHash<QString, QString>& uuids, const QHash<QString, QString>& labels);
} // namespace Volumes
