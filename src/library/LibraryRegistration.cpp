#include "library/LibraryRegistration.h"

#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "framework/FileCalls.h"
#include "framework/SpecialFolder.h"
#include "library/AppPreferences.h"
#include "library/RegistrationTargets.h"
#include "library/SavedIPhotoPrefs.h"
#include "mainwindow/ListBox3.h"
#include "platform/CFPreferencesMBS.h"

#include <functional>

using namespace RegistrationValues;

namespace {

bool samePath(const FolderItem& a, const FolderItem& b)
{
    return a && b && a.posixPath() == b.posixPath();
}

// The folder whose value is written: the library, or the default library in place
// of nil or an item that is no existing folder.
FolderItem registeredFolder(const FolderItem& library)
{
    return library && library.isDirectory() ? library : defaultLibrary();
}

// Runs one write: "" when it reached the disk, else the system's reason.
QString unwrittenReason(const std::function<bool(QString*)>& write)
{
    const FileCalls::FailureWatch watch;
    QString error;
    return write(&error) ? QString() : reasonOf(watch, error);
}

// The write into the application's own domain: not registered when it failed.
RegistrationOutcome ownDomainWritten(const QString& creatorCode, const FolderItem& library,
                                     const std::function<bool(QString*)>& write)
{
    const QString reason = unwrittenReason(write);
    if (reason.isEmpty())
        return {};
    return {false, notWrittenMessage(applicationOf(creatorCode), library, domainOf(targetOf(creatorCode)), reason)};
}

} // namespace

LibraryRegistration::LibraryRegistration(const FolderItem& listFolder, const QStringList& entryNames)
    : m_listFolder(listFolder), m_entryNames(entryNames)
{
}

LibraryRegistration LibraryRegistration::ofLibraryList(const ListBox3& list)
{
    QStringList names;
    for (int row = 0; row < list.ListCount(); ++row)
        names.append(list.Cell(row, 0));
    return LibraryRegistration(App()->ListFolder, names);
}

QString LibraryRegistration::refusal(const FolderItem& library, const QString& creatorCode) const
{
    const Target target = targetOf(creatorCode);
    if (target == Target::None || (!library && !App()->validFolder(SpecialFolder::Pictures())))
        return {};
    const FolderItem folder = registeredFolder(library);
    const QString application = applicationOf(creatorCode);
    for (const Value& value : valuesOf(folder, creatorCode)) {
        if (!isStorable(value.text, value.applicationID))
            return notStorableMessage(application, folder, value.applicationID);
    }
    return unwritableMessage(application, folder, domainOf(target));
}

// RootDirectory lands in the form of the library's saved copy when that replaces
// iPhoto's file first, and in the form iPhoto's file has when it does not.
QList<LibraryRegistration::Value> LibraryRegistration::valuesOf(const FolderItem& folder,
                                                                const QString& creatorCode) const
{
    const Target target = targetOf(creatorCode);
    const QString value = registerLibraryString(folder, creatorCode);
    QList<Value> values{{domainOf(target), value}};
    if (target == Target::IPhoto) {
        values.append({domainOf(Target::IApps), autoImportPath(value)});
        if (const FolderItem copy = incomingCopy(folder); copy && copy.exists())
            values.append({SavedIPhotoPrefs::domainOf(copy), value});
    }
    return values;
}

FolderItem LibraryRegistration::incomingCopy(const FolderItem& folder) const
{
    return MainModule::saveIPhotoPrefs ? SavedIPhotoPrefs::savedCopy(m_listFolder, entryOf(folder)) : FolderItem();
}

RegistrationOutcome LibraryRegistration::registerLibrary(const FolderItem& library, const QString& creatorCode)
{
    if (!library && !App()->validFolder(SpecialFolder::Pictures()))
        return {};
    const QString refused = refusal(library, creatorCode);
    if (!refused.isEmpty()) {
        qWarning("Library not registered: %s", qUtf8Printable(refused));
        return {false, refused};
    }
    const FolderItem folder = registeredFolder(library);
    switch (targetOf(creatorCode)) {
    case Target::IPhoto: return registerForIPhoto(folder, creatorCode);
    case Target::IApps: return registerForIApps(folder, creatorCode);
    case Target::Aperture:
        return ownDomainWritten(creatorCode, folder, [&](QString* error) {
            return AppPreferences::setString(domainOf(Target::Aperture), keyOf(Target::Aperture),
                                             registerLibraryString(folder, creatorCode), error);
        });
    case Target::None: break;
    }
    return {};
}

// The order is fixed: the outgoing library's preferences are saved, the incoming
// library's copy goes in place, and RootDirectory is written last. Only the first
// file beside the domain that is not written is told.
RegistrationOutcome LibraryRegistration::registerForIPhoto(const FolderItem& library, const QString& creatorCode) const
{
    QString sideFailure;
    const auto note = [&](const QString& file, const QString& reason) {
        if (sideFailure.isEmpty() && !reason.isEmpty())
            sideFailure = partlyWrittenMessage(applicationOf(creatorCode), library, file, reason);
    };
    if (MainModule::saveIPhotoPrefs) {
        const int leaving = currentLibraryIndex(creatorCode);
        if (leaving != -1)
            note(SavedIPhotoPrefs::savedCopy(m_listFolder, m_entryNames[leaving]).posixPath(),
                 unwrittenReason([&](QString* error) { return saveIPhotoPrefsForRow(leaving, true, error); }));
        // No copy to put in place is no failure.
        note(SavedIPhotoPrefs::iPhotoPrefsFile().posixPath(), unwrittenReason([&](QString* error) {
                 return SavedIPhotoPrefs::restore(incomingCopy(library), error) || error->isEmpty();
             }));
    }
    const QString rootDirectory = registerLibraryString(library, creatorCode);
    const RegistrationOutcome own = ownDomainWritten(creatorCode, library, [&](QString* error) {
        return AppPreferences::setString(domainOf(Target::IPhoto), keyOf(Target::IPhoto), rootDirectory, error);
    });
    if (!own.registered)
        return own;
    note(CFPreferencesMBS::domainFile(domainOf(Target::IApps)), unwrittenReason([&](QString* error) {
             return AppPreferences::setString(domainOf(Target::IApps), QStringLiteral("iPhotoAutoImportPath"),
                                              autoImportPath(rootDirectory), error);
         }));
    return {true, sideFailure};
}

// The iApps file may carry the Finder lock; it is lifted for the write and put
// back only after an iMovie registration.
RegistrationOutcome LibraryRegistration::registerForIApps(const FolderItem& library, const QString& creatorCode) const
{
    const FolderItem file = SpecialFolder::Preferences().child(domainOf(Target::IApps) + QStringLiteral(".plist"));
    const bool wasLocked = file.isLocked();
    if (wasLocked)
        file.setLocked(false);
    const RegistrationOutcome outcome = ownDomainWritten(creatorCode, library, [&](QString* error) {
        return AppPreferences::setArray(domainOf(Target::IApps), keyOf(Target::IApps),
                                        {registerLibraryString(library, creatorCode)}, error);
    });
    if (file.exists() && creatorCode.compare(MainModule::iMovieCreatorCode, Qt::CaseInsensitive) == 0)
        file.setLocked(wasLocked);
    return outcome;
}

FolderItem LibraryRegistration::currentLibrary(const QString& creatorCode)
{
    return RegistrationValues::currentLibrary(creatorCode);
}

int LibraryRegistration::currentLibraryIndex(const QString& creatorCode) const
{
    const FolderItem current = RegistrationValues::currentLibrary(creatorCode);
    if (!current)
        return -1;
    for (int row = 0; row < m_entryNames.size(); ++row) {
        const FolderItem library = libraryOfRow(row);
        if (library && library.isDirectory() && samePath(library, current))
            return row;
    }
    return -1;
}

FolderItem LibraryRegistration::libraryOfRow(int row) const
{
    if (row < 0 || row >= m_entryNames.size())
        return {};
    return resolvedEntry(m_listFolder.child(m_entryNames[row]));
}

FolderItem LibraryRegistration::resolvedEntry(const FolderItem& entry) const
{
    return entry && entry.isAlias() ? App()->resolveAlias(entry, false) : FolderItem();
}

QString LibraryRegistration::entryOf(const FolderItem& item) const
{
    if (!item)
        return {};
    if (item.isAlias() && samePath(item.parent(), m_listFolder))
        return item.name();
    const FolderItem library = item.isAlias() ? App()->resolveAlias(item, false) : item;
    for (int row = 0; row < m_entryNames.size(); ++row) {
        if (samePath(libraryOfRow(row), library))
            return m_entryNames[row];
    }
    // A library added a moment ago may not have its row yet.
    for (const FolderItem& entry : m_listFolder.items()) {
        if (samePath(resolvedEntry(entry), library))
            return entry.name();
    }
    return {};
}

bool LibraryRegistration::saveIPhotoPrefs(const FolderItem& item, bool overwrite, QString* error) const
{
    if (!item)
        return true;
    const QString entry = entryOf(item);
    if (entry.isEmpty())
        return true;
    const FolderItem library = item.isAlias() ? App()->resolveAlias(item, false) : item;
    return SavedIPhotoPrefs::save(SavedIPhotoPrefs::savedCopy(m_listFolder, entry), library, overwrite, error);
}

bool LibraryRegistration::saveIPhotoPrefsForRow(int row, bool overwrite, QString* error) const
{
    const FolderItem library = libraryOfRow(row);
    return !library
        || SavedIPhotoPrefs::save(SavedIPhotoPrefs::savedCopy(m_listFolder, m_entryNames[row]), library, overwrite,
                                  error);
}
