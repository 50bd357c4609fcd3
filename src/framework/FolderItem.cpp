#include "framework/FolderItem.h"

#include "framework/RuntimeException.h"

#include <QDir>

FolderItem::FolderItem(const QString& posixPath)
    : m_path(posixPath.isEmpty() ? QString() : QDir::cleanPath(posixPath))
{
}

void FolderItem::requireItem() const
{
    if (isNil())
        throw NilObjectException(QStringLiteral("FolderItem is nil"));
}

QString FolderItem::posixPath() const
{
    requireItem();
    return m_path;
}
