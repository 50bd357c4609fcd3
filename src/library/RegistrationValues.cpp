/*
 * Translates between library folders and the values that iPhoto, the iApps and Aperture keep in
 * their preference domains, reads the current value back, and words the messages shown when a
 * registration fails. placeOf's table supplies each target's domain and key. registerLibraryString
 * builds the value to write and libraryOfValue parses a value that was read, while currentLibrary
 * synchronizes the domain before reading. The message builders only format text from the values
 * passed in.
 */
#include "library/RegistrationValues.h"

#include "formats/PlistVariant.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/SpecialFolder.h"
#include "platform/CFPreferencesMBS.h"
#include "platform/PropertyList.h"

#include <QUrl>

namespace RegistrationValues {

namespace {

QString withTrailingSlash(QString path)
{
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

QString homePath()
{
    return SpecialFolder::UserHome().posixPath();
}

// Only "~" alone or "~/…" stands for the home folder; "~name/…" is left as it is.
QString expandHome(const QString& path)
{
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        return homePath() + path.mid(1);
    return path;
}

FolderItem folderAtPath(const QString& path)
{
    // Only absolute paths name a folder; anything else, including an unexpanded "~name", gives
    // nil.
    return path.startsWith(u'/') ? FolderItem(path) : FolderItem();
}

// file://localhost/… and file:///… alike; the path by the bytes its
// percent-encoding names.
FolderItem libraryOfAlbumDataUrl(const QString& text)
{
    // Strict parsing rejects invalid URLs instead of repairing them.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0)
        return {};
    if (!url.host().isEmpty() && url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return {};
    const FolderItem file = folderAtPath(FileName::ofUrl(url));
    // The URL names AlbumData.xml inside the library, so its parent folder is the library.
    return file ? file.parent() : FolderItem();
}

struct Place {
    Target target;
    const char* domain;
    const char* key;
};

Place placeOf(Target target)
{
    static constexpr Place places[] = {
        {Target::IPhoto, "com.apple.iPhoto", "RootDirectory"},
        {Target::IApps, "com.apple.iApps", "iPhotoRecentDatabases"},
        {Target::Aperture, "com.apple.Aperture", "LibraryPath"},
    };
    for (const Place& place : places) {
        if (place.target == target)
            return place;
    }
    // Unknown targets get an empty domain and key, which domainOf and keyOf pass on.
    return {Target::None, "", ""};
}

} // namespace

QString domainOf(Target target)
{
    return QLatin1String(placeOf(target).domain);
}

QString keyOf(Target target)
{
    return QLatin1String(placeOf(target).key);
}

FolderItem defaultLibrary()
{
    return SpecialFolder::Pictures().child(QStringLiteral("iPhoto Library"));
}

// The URL path escapes all but letters, digits, "-", ".", "_", "~" and "/"; a
// registered path has "~" escaped too.
QString percentEncodedPath(const FolderItem& f)
{
    return f.urlPath().mid(int(qstrlen("file://"))).replace(u'~', QLatin1String("%7E"));
}

QString registerLibraryString(const FolderItem& f, Target target)
{
    const bool isFolder = f && f.isDirectory();
    switch (target) {
    case Target::IPhoto:
    case Target::Aperture: return (isFolder ? f : defaultLibrary()).posixPath();
    case Target::IApps: {
        const QString folder = isFolder ? percentEncodedPath(f)
                                        : withTrailingSlash(percentEncodedPath(SpecialFolder::UserHome()))
                                              + QStringLiteral("Pictures/iPhoto%20Library/");
        return QStringLiteral("file://localhost") + folder + QStringLiteral("AlbumData.xml");
    }
    case Target::None: break;
    }
    return {};
}

bool isStorable(const QString& value, const QString& applicationID)
{
    return PropertyList::canHold(value, CFPreferencesMBS::formatOf(applicationID));
}

QString notStorableMessage(const QString& application, const FolderItem& library, PropertyList::Format form)
{
    if (!library)
        return {};
    // When the name itself is storable, the bad character lies elsewhere in the path, so the whole
    // path is shown; otherwise only the name is shown.
    const QString name = PropertyList::canHold(library.name(), form) ? library.posixPath() : library.name();
    // A name that is not valid text is called that; otherwise it holds a character the form cannot
    // store.
    const QString why = PlistVariant::isText(name) ? QStringLiteral("holds a character its preferences cannot store")
                                                   : QStringLiteral("is not valid text");
    return QStringLiteral("%1 cannot be given \"%2\": its path %3. Rename the folder, then try again.")
        .arg(application, FileName::shown(name), why);
}

QString notWrittenMessage(const QString& application, const FolderItem& library, const QString& applicationID,
                          const QString& reason)
{
    return QStringLiteral("%1 cannot be given \"%2\": \"%3\" could not be written: %4.")
        .arg(application, FileName::shown(library.name()), FileName::shown(CFPreferencesMBS::domainFile(applicationID)),
             reason);
}

QString partlyWrittenMessage(const QString& application, const FolderItem& library, const QString& file,
                             const QString& reason)
{
    return QStringLiteral("\"%1\" is %2's library now, but \"%3\" could not be written: %4.")
        .arg(FileName::shown(library.name()), application, FileName::shown(file), reason);
}

QString notStartedMessage(const QString& application, const FolderItem& library, const QString& reason)
{
    const QString text = QStringLiteral("%1 could not be started: %2.").arg(application, reason);
    if (!library)
        return text;
    // The second sentence is added only when there is a library to name.
    return text + QStringLiteral(" \"%1\" is its library now.").arg(FileName::shown(library.name()));
}

QString quitNotStartedMessage(const QString& application, const QString& failure)
{
    return failure + QStringLiteral(" %1 was quit and is not started again.").arg(application);
}

QString reasonOf(const FileCalls::FailureWatch& watch, const QString& error)
{
    // A zero error from the watch means no file call failed, so the write's own message is used.
    return watch.error() == 0 ? error : watch.refusal();
}

QString autoImportPath(const QString& libraryPath)
{
    const QString home = homePath();
    QString path = libraryPath;
    // With home "/Users/a", "/Users/a/Pics/Lib" becomes "~/Pics/Lib", but "/Users/ab/Lib" is left
    // alone; a home of "/" is skipped, since every path would match it.
    if (home != QLatin1String("/") && (path == home || path.startsWith(home + u'/')))
        path = u'~' + path.mid(home.size());
    return path + QStringLiteral("/Auto Import");
}

FolderItem libraryOfValue(Target target, const QVariant& value)
{
    switch (target) {
    case Target::IPhoto:
    case Target::Aperture:
        // Any other stored type, or an iApps value that is not a list starting with a string,
        // gives nil rather than a guess.
        if (value.typeId() != QMetaType::QString)
            return {};
        return folderAtPath(expandHome(value.toString()));
    case Target::IApps: {
        if (value.typeId() != QMetaType::QVariantList)
            return {};
        const QVariantList items = value.toList();
        if (items.isEmpty() || items.first().typeId() != QMetaType::QString)
            return {};
        return libraryOfAlbumDataUrl(items.first().toString());
    }
    case Target::None: break;
    }
    return {};
}

FolderItem currentLibrary(Target target)
{
    if (target == Target::None)
        return {};
    const QString domain = domainOf(target);
    // Synchronizing first makes the read see what the application has written since the last read,
    // rather than a cached value.
    CFPreferencesMBS::AppSynchronize(domain);
    return libraryOfValue(target, CFPreferencesMBS::CopyAppValue(keyOf(target), domain));
}

}
