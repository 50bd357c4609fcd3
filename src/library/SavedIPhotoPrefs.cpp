#include "library/SavedIPhotoPrefs.h"

#include "core/MainModulePrefs.h"
#include "framework/AtomicFile.h"
#include "framework/FailureLog.h"
#include "framework/FileName.h"
#include "framework/SpecialFolder.h"
#include "library/AppPreferences.h"
#include "library/LibraryRows.h"
#include "library/RegistrationTargets.h"
#include "library/RegistrationWrites.h"
#include "platform/FileLock.h"
#include "platform/PreparedDomain.h"
#include "platform/PropertyList.h"

namespace SavedIPhotoPrefs {

namespace {

using FailureLog::fail;

bool isPropertyList(const FolderItem& file, QString* error)
{
    return PropertyList::readFile(file.posixPath()).typeId() == QMetaType::QVariantMap
        || fail(error,
                QStringLiteral("%1 is no property list; it is not copied").arg(FileName::shown(file.posixPath())));
}

// Writes the bytes of a readable property list over the destination as one
// atomic replacement.
bool copyPropertyList(const FolderItem& from, const FolderItem& to, QString* error)
{
    if (!isPropertyList(from, error))
        return false;
    FileLock lock(to.posixPath());
    if (!lock.isHeld()) {
        // The reason speaks of "its lock": the file is named by whoever tells it.
        qWarning("%s is not written: %s", qUtf8Printable(FileName::shown(to.posixPath())),
                 qUtf8Printable(lock.lastError()));
        if (error)
            *error = lock.lastError();
        return false;
    }
    if (to.exists() && (to.isLocked() || to.isDirectory() || to.isAlias()))
        return fail(error, QStringLiteral("%1 is locked or no preferences file; it is left as it is")
                               .arg(FileName::shown(to.posixPath())));
    const std::optional<QByteArray> bytes = from.readAll(PropertyList::largestFile);
    if (!bytes)
        return fail(error, from.lastError());                // which names the file
    return AtomicFile::write(to.posixPath(), *bytes, error); // which says why it failed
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
                 qUtf8Printable(FileName::shown(copy.posixPath())));
    return entry;
}

} // namespace

FolderItem iPhotoPrefsFile()
{
    return SpecialFolder::Preferences().child(QStringLiteral("com.apple.iPhoto.plist"));
}

QString domainOf(const FolderItem& file)
{
    return file.posixPath().chopped(int(qstrlen(".plist")));
}

FolderItem savedCopy(const FolderItem& listFolder, const QString& entryName)
{
    return entryName.isEmpty() ? FolderItem() : listFolder.child(entryName + QStringLiteral(".plist"));
}

bool save(const FolderItem& copy, const FolderItem& library, bool overwrite, QString* error)
{
    const FolderItem iPhotoPrefs = iPhotoPrefsFile();
    if (!copy || !iPhotoPrefs.exists() || iPhotoPrefs.isDirectory() || isEntry(copy))
        return true;
    const QString rootDirectory = RegistrationValues::registerLibraryString(library, MainModule::iPhotoCreatorCode);
    // The copy takes iPhoto's file as it is when it is made afresh.
    const bool fresh = !copy.exists() || overwrite;
    if (!RegistrationValues::isStorable(rootDirectory, domainOf(fresh ? iPhotoPrefs : copy))) {
        qWarning("%s is left as it is: its library's path cannot be stored in it",
                 qUtf8Printable(FileName::shown(copy.posixPath())));
        return true;
    }
    const bool copied = !fresh || copyPropertyList(iPhotoPrefs, copy, error);
    if (!copy.exists() || copy.isDirectory() || copy.isAlias())
        return copied;
    const bool written = AppPreferences::setString(domainOf(copy), QStringLiteral("RootDirectory"), rootDirectory,
                                                   copied ? error : nullptr);
    return copied && written;
}

bool standsIn(const FolderItem& copy, QString* why)
{
    return copy && copy.exists() && !copy.isDirectory() && !isEntry(copy) && isPropertyList(copy, why);
}

// The copy replaces iPhoto's file as a registration replaces it, by one write with the
// same rules: through its links, under its lock, never over a locked file.
bool restore(const FolderItem& copy, QString* error)
{
    if (!standsIn(copy, error))
        return false;
    const PreparedDomain::Request request{RegistrationValues::domainOf(RegistrationValues::Target::IPhoto),
                                          {},
                                          domainOf(copy)};
    QString why;
    std::optional<PreparedDomain> prepared = RegistrationWrites::prepare(request, &why);
    if (prepared)
        why = RegistrationWrites::commit(*prepared);
    if (why.isEmpty())
        return true;
    if (error)
        *error = why;
    return false;
}

}
