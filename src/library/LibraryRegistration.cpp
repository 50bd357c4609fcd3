#include "library/LibraryRegistration.h"

#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "framework/SpecialFolder.h"
#include "library/AppPreferences.h"
#include "library/RegistrationTargets.h"
#include "library/SavedIPhotoPrefs.h"
#include "mainwindow/ListBox3.h"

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

// Every value a registration writes (RootDirectory, the auto-import path, the
// saved copy's RootDirectory, the iApps URL, LibraryPath) is made from the one
// value of the folder: when that is text, so are they.
QString LibraryRegistration::refusal(const FolderItem& library, const QString& creatorCode)
{
    if (targetOf(creatorCode) == Target::None || (!library && !App()->validFolder(SpecialFolder::Pictures())))
        return {};
    const FolderItem folder = registeredFolder(library);
    if (isStorable(registerLibraryString(folder, creatorCode)))
        return {};
    return notStorableMessage(applicationOf(creatorCode), folder);
}

void LibraryRegistration::registerLibrary(const FolderItem& library, const QString& creatorCode)
{
    if (!library && !App()->validFolder(SpecialFolder::Pictures()))
        return;
    const QString refused = refusal(library, creatorCode);
    if (!refused.isEmpty()) {
        qWarning("Library not registered: %s", qUtf8Printable(refused));
        return;
    }
    const FolderItem folder = registeredFolder(library);
    switch (targetOf(creatorCode)) {
    case Target::IPhoto: registerForIPhoto(folder, creatorCode); break;
    case Target::IApps: registerForIApps(folder, creatorCode); break;
    case Target::Aperture:
        AppPreferences::setString(domainOf(Target::Aperture), keyOf(Target::Aperture),
                                  registerLibraryString(folder, creatorCode));
        break;
    case Target::None: break;
    }
}

// The order is fixed: the outgoing library's preferences are saved, the incoming
// library's copy goes in place, and RootDirectory is written last.
void LibraryRegistration::registerForIPhoto(const FolderItem& library, const QString& creatorCode) const
{
    if (MainModule::saveIPhotoPrefs) {
        const int leaving = currentLibraryIndex(creatorCode);
        if (leaving != -1)
            saveIPhotoPrefsForRow(leaving, true);
        SavedIPhotoPrefs::restore(SavedIPhotoPrefs::savedCopy(m_listFolder, entryOf(library)));
    }
    const QString rootDirectory = registerLibraryString(library, creatorCode);
    if (AppPreferences::setString(domainOf(Target::IPhoto), keyOf(Target::IPhoto), rootDirectory))
        AppPreferences::setString(domainOf(Target::IApps), QStringLiteral("iPhotoAutoImportPath"),
                                  autoImportPath(rootDirectory));
}

// The iApps file may carry the Finder lock; it is lifted for the write and put
// back only after an iMovie registration.
void LibraryRegistration::registerForIApps(const FolderItem& library, const QString& creatorCode) const
{
    const FolderItem file = SpecialFolder::Preferences().child(domainOf(Target::IApps) + QStringLiteral(".plist"));
    const bool wasLocked = file.isLocked();
    if (wasLocked)
        file.setLocked(false);
    AppPreferences::setArray(domainOf(Target::IApps), keyOf(Target::IApps),
                             {registerLibraryString(library, creatorCode)});
    if (file.exists() && creatorCode.compare(MainModule::iMovieCreatorCode, Qt::CaseInsensitive) == 0)
        file.setLocked(wasLocked);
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

void LibraryRegistration::saveIPhotoPrefs(const FolderItem& item, bool overwrite) const
{
    if (!item)
        return;
    const QString entry = entryOf(item);
    if (entry.isEmpty())
        return;
    const FolderItem library = item.isAlias() ? App()->resolveAlias(item, false) : item;
    SavedIPhotoPrefs::save(SavedIPhotoPrefs::savedCopy(m_listFolder, entry), library, overwrite);
}

void LibraryRegistration::saveIPhotoPrefsForRow(int row, bool overwrite) const
{
    const FolderItem library = libraryOfRow(row);
    if (library)
        SavedIPhotoPrefs::save(SavedIPhotoPrefs::savedCopy(m_listFolder, m_entryNames[row]), library, overwrite);
}
