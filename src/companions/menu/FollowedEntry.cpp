#include "companions/menu/FollowedEntry.h"

#include "companions/menu/LibraryMenu.h"

namespace {

bool isFile(const QString& path, const FileCalls::Identity& identity)
{
    const std::optional<FileCalls::Identity> found = FileCalls::identityOf(path);
    return found && found->isSameFile(identity);
}

} // namespace

FollowedEntry::FollowedEntry(const QString& listFolder, const QString& aliasPath)
    : m_listFolder(listFolder), m_path(aliasPath), m_identity(FileCalls::identityOf(aliasPath))
{
}

QString FollowedEntry::currentPath() const
{
    if (!m_identity)
        return {};
    if (isFile(m_path, *m_identity))
        return m_path;
    for (const QString& relative : LibraryMenu::relativePaths(m_listFolder)) {
        const QString path = m_listFolder + u'/' + relative;
        if (isFile(path, *m_identity))
            return path;
    }
    return {};
}

QString FollowedEntry::relativeName(const QString& path) const
{
    return path.mid(m_listFolder.size() + 1);
}
