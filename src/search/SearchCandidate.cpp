#include "search/SearchCandidate.h"

#include "core/App.h"
#include "framework/RuntimeException.h"

#include <QDir>

namespace SearchCandidate {

namespace {
const QString albumData = QStringLiteral("/AlbumData.xml");
constexpr int firstVersion = 1, lastVersion = 9;
} // namespace

QString folderOf(const QString& foundPath)
{
    if (!foundPath.endsWith(albumData))
        return {};
    const QString folder = QDir::cleanPath(foundPath.chopped(albumData.size()));
    return folder.isEmpty() ? QStringLiteral("/") : folder;
}

// A candidate holds its AlbumData.xml, so it is never empty: the verdict is the
// ampersand rule and the library version. Replaced when the list's check is
// built: that check judges the folder and this calls it in its quiet form.
bool isLibrary(const QString& folder)
{
    try {
        if (folder.indexOf(u'&', 1) >= 0)
            return false;
        const FolderItem item(folder);
        if (!App()->validFolder(item))
            return false;
        bool ok = false;
        const int version = App()->libVersion(item, false).toInt(&ok);
        return ok && version >= firstVersion && version <= lastVersion;
    } catch (const RuntimeException&) {
        return false;
    }
}

} // namespace SearchCandidate
