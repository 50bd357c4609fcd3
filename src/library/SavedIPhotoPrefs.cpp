#include "library/SavedIPhotoPrefs.h"

#include "core/MainModulePrefs.h"
#include "framework/AtomicFile.h"
#include "framework/FileName.h"
#include "framework/SpecialFolder.h"
#include "library/AppPreferences.h"
#include "library/LibraryRows.h"
#include "library/RegistrationTargets.h"
#include "platform/FileLock.h"
#include "platform/PropertyList.h"


namespace SavedIPhotoPrefs {

namespace {

bool refuse(const QString& why)
{
    qWarning("%s", qUtf8Printable(why));
    return false;
}

// Writes the bytes of a readable property list over the destination as one
// atomic replacement.
bool copyPropertyList(const FolderItem& from, const FolderItem& to)
{
    if (PropertyList::readFile(from.posixPath()).typeId() != QMetaType::QVariantMap)
        return refuse(QStringLiteral("%1 is no property list; it is not copied").arg(from.posixPath()));
    FileLock lock(to.posixPath());
    if (!lock.isHeld())
        return refuse(QStringLiteral("%1 is in use by another program").arg(to.posixPath()));
    if (to.exists() && (to.isLocked() || to.isDirectory() || to.isAlias()))
        return refuse(QStringLiteral("%1 is locked or no preferences file; it is left as it is").arg(to.posixPath()));
    const std::optional<QByteArray> bytes = from.readAll(PropertyList::largestFile);
    if (!bytes)
        return refuse(QStringLiteral("%1 could not be copied: %2").arg(from.posixPath(), from.lastError()));
    return AtomicFile::write(to.posixPath(), *bytes); // which says why it failed
}

// An entry at a copy's name is another library's, never the copy: it is neither
// written over nor read as one.
bool isEntry(const FolderItem& copy)
{
    const QString name = copy.name(), suffix = QStringLiteral(".plist");
    const QString entryName = name.endsWith(suffix) ? name.chopped(suffix.size()) : name;
    const bool entry = LibraryRows::belongsToAnother(copy.parent().posixPath(), name, entryName);
    if (entry)
        qWarning("%s is an entry of the list, no saved copy of iPhoto's preferences; it is left as it is",
                 qUtf8Printable(copy.posixPath()));
    return entry;
}

} // namespace

FolderItem iPhotoPrefsFile()
{
    return SpecialFolder::Preferences().child(QStringLiteral("com.apple.iPhoto.plist"));
}

FolderItem savedCopy(const FolderItem& listFolder, const QString& entryName)
{
    return entryName.isEmpty() ? FolderItem() : listFolder.child(entryName + QStringLiteral(".plist"));
}

void save(const FolderItem& copy, const FolderItem& library, bool overwrite)
{
    const FolderItem iPhotoPrefs = iPhotoPrefsFile();
    if (!copy || !iPhotoPrefs.exists() || iPhotoPrefs.isDirectory() || isEntry(copy))
        return;
    const QString rootDirectory = RegistrationValues::registerLibraryString(library, MainModule::iPhotoCreatorCode);
    if (!RegistrationValues::isStorable(rootDirectory)) {
        refuse(QStringLiteral("%1 is left as it is: its library's path is not valid text")
                   .arg(FileName::shown(copy.posixPath())));
        return;
    }
    if (!copy.exists() || overwrite)
        copyPropertyList(iPhotoPrefs, copy);
    if (!copy.exists() || copy.isDirectory() || copy.isAlias())
        return;
    // The copy's own path, less ".plist", names it as a preference domain.
    AppPreferences::setString(copy.posixPath().chopped(int(qstrlen(".plist"))), QStringLiteral("RootDirectory"),
                              rootDirectory);
}

bool restore(const FolderItem& copy)
{
    return copy && copy.exists() && !copy.isDirectory() && !isEntry(copy) && copyPropertyList(copy, iPhotoPrefsFile());
}

}
