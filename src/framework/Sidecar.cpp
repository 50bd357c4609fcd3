#include "framework/Sidecar.h"

#include "framework/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

namespace {
constexpr qint64 LargestSidecar = 64 * 1024 * 1024;
}

bool Sidecar::isSidecarName(const QString& name)
{
    return name.startsWith(QLatin1String("._"));
}

QString Sidecar::pathFor(const QString& itemPath)
{
    const QFileInfo item(itemPath);
    return item.path() + "/._" + item.fileName();
}

AppleDouble Sidecar::read(const QString& itemPath)
{
    QFile file(pathFor(itemPath));
    if (file.size() > LargestSidecar || !file.open(QIODevice::ReadOnly))
        return {};
    return AppleDouble::decode(file.readAll());
}

bool Sidecar::write(const QString& itemPath, const AppleDouble& sidecar, QString* error)
{
    QString why;
    if (AtomicFile::write(pathFor(itemPath), sidecar.encode(), &why))
        return true;
    qWarning("Mac information of %s not written: %s", qUtf8Printable(itemPath), qUtf8Printable(why));
    if (error)
        *error = why;
    return false;
}

void Sidecar::removeLeftover(const QString& itemPath)
{
    const QFileInfo item(itemPath);
    if (!item.exists() && !item.isSymLink())
        QFile::remove(pathFor(itemPath));
}
