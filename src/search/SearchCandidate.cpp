#include "search/SearchCandidate.h"

#include "core/App.h"
#include "framework/RuntimeException.h"
#include "library/LibraryCheck.h"

#include <QDir>

namespace SearchCandidate {

namespace {
const QString albumData = QStringLiteral("/AlbumData.xml");
} // namespace

QString folderOf(const QString& foundPath)
{
    if (!foundPath.endsWith(albumData))
        return {};
    const QString folder = QDir::cleanPath(foundPath.chopped(albumData.size()));
    return folder.isEmpty() ? QStringLiteral("/") : folder;
}

// A candidate holds its AlbumData.xml, so it is never empty: the list's own check
// then judges it by the ampersand rule and the library version, without a word.
bool isLibrary(const QString& folder)
{
    try {
        const LibraryCheck::Contents holdsAlbumData{1, 0};
        const auto version = [&folder] { return App()->libVersion(FolderItem(folder), false); };
        return LibraryCheck::judge(folder, holdsAlbumData, version) == LibraryCheck::Verdict::Library;
    } catch (const RuntimeException&) {
        return false;
    }
}

} // namespace SearchCandidate
