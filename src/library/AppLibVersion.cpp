#include "core/App.h"

#include "core/excetptionTracker.h"
#include "libinfo/MainModuleAlbumData.h"

// The library format a folder holds: the version its AlbumData.xml names, else
// "1.0" or "2.0" for the index files of the first two formats, else "0". Only the
// first marker present counts. The short form is the major version, with the
// libraries that name themselves 3.x counted as version 4.
QString App::libVersion(const FolderItem& library, bool exact)
{
    try {
        QString result = QStringLiteral("0");
        if (validFolder(library)) {
            const FolderItem albumData = MainModule::libraryChild(library, QStringLiteral("AlbumData.xml"));
            if (validFile(albumData))
                result = libVersionFromAlbumDataXML(albumData);
            else if (validFile(MainModule::libraryChild(library, QStringLiteral("Library.cache"))))
                result = QStringLiteral("1.0");
            else if (validFile(MainModule::libraryChild(library, QStringLiteral("Library.data"))))
                result = QStringLiteral("2.0");
        }
        if (!exact) {
            result = result.section(u'.', 0, 0);
            if (result == QLatin1String("3"))
                result = QStringLiteral("4");
        }
        return result;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("App.libVersion"));
    }
}

// The "Application Version" of an AlbumData.xml, or "" when the file has none.
QString App::libVersionFromAlbumDataXML(const FolderItem& albumData)
{
    try {
        if (!validFile(albumData))
            return {};
        const PlistDictionary root = MainModule::loadAlbumDataFile(albumData);
        return root.isNil() ? QString() : MainModule::stringForKey(root, QStringLiteral("Application Version"));
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("App.libVersionFromAlbumDtaXML"));
    }
}
