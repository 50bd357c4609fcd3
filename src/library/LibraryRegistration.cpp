/*
 * Turns a registration into a Plan of domain writes for the target that the creator code names.
 * Every write is prepared before any is committed, and the application's own domain is committed
 * before the domains beside it. refusal and registerLibrary both start from planFor, so a check
 * and the real registration prepare the same writes. Rows are matched to libraries by resolving
 * each entry's alias in the list folder, and currentLibraryIndex, entryOf and the saved-prefs
 * helpers all share this.
 */
#include "library/LibraryRegistration.h"

#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "framework/FileCalls.h"
#include "framework/SpecialFolder.h"
#include "library/RegistrationTargets.h"
#include "library/RegistrationWrites.h"
#include "library/SavedIPhotoPrefs.h"
#include "mainwindow/ListBox3.h"

using namespace RegistrationValues;

namespace {

bool samePath(const FolderItem& a, const FolderItem& b)
{
    // Two nil items never match, so an unresolved row is never taken for a nil library.
    return a && b && a.posixPath() == b.posixPath();
}

// The folder whose value is written: the library, or the default library in place
// of nil or an item that is no existing folder.
FolderItem registeredFolder(const FolderItem& library)
{
    // A file or a missing item falls back just as nil does; for example, a library folder that was
    // deleted registers the default library.
    return library && library.isDirectory() ? library : defaultLibrary();
}

} // namespace

// The writes of one registration: the application's own domain first, then the
// domains beside it.
struct LibraryRegistration::Plan {
    QString application;
    FolderItem folder;
    QList<RegistrationWrites::DomainWrite> writes;
    // This is kept apart from the writes because it does not stop the registration;
    // registerLibrary reports it only when no failure to save the leaving copy came first.
    QString sideFailure; // found while planning: a saved copy that cannot stand in
};

LibraryRegistration::LibraryRegistration(const FolderItem& listFolder, const QStringList& entryNames)
    : m_listFolder(listFolder), m_entryNames(entryNames)
{
}

LibraryRegistration LibraryRegistration::ofLibraryList(const ListBox3& list)
{
    QStringList names;
    for (int row = 0; row < list.ListCount(); ++row)
        names.append(list.Cell(row, 0));
    // Column 0 of each row holds the entry name; the names are copied, so later changes to the
    // list are not seen.
    return LibraryRegistration(App()->ListFolder, names);
}

QString LibraryRegistration::refusal(const FolderItem& library, const QString& creatorCode) const
{
    const std::optional<Plan> plan = planFor(library, creatorCode);
    QString refused;
    // Only the refusal text of prepareAll is used; with no plan, such as for an unknown creator
    // code, nothing is refused.
    if (plan)
        RegistrationWrites::prepareAll(plan->application, plan->folder, plan->writes, &refused);
    return refused;
}

std::optional<LibraryRegistration::Plan> LibraryRegistration::planFor(const FolderItem& library,
                                                                      const QString& creatorCode) const
{
    const Target target = targetOf(creatorCode);
    // Only a nil library needs a valid Pictures folder; an item that is not a folder still gets a
    // plan and falls back in registeredFolder.
    if (target == Target::None || (!library && !App()->validFolder(SpecialFolder::Pictures())))
        return std::nullopt;
    Plan plan{applicationOf(creatorCode), registeredFolder(library), {}, {}};
    const QString value = registerLibraryString(plan.folder, creatorCode);
    switch (target) {
    case Target::IPhoto: {
        plan.writes = {RegistrationWrites::libraryWrite(target, value),
                       RegistrationWrites::stringWrite(Target::IApps, QStringLiteral("iPhotoAutoImportPath"),
                                                       autoImportPath(value))};
        // The library's saved copy, with the value in it, replaces iPhoto's file.
        QString unusable;
        const FolderItem copy = incomingCopy(plan.folder);
        if (copy && SavedIPhotoPrefs::standsIn(copy, &unusable))
            plan.writes.first().request.basedOn = SavedIPhotoPrefs::domainOf(copy);
        else if (!unusable.isEmpty())
            plan.sideFailure = partlyWrittenMessage(plan.application, plan.folder,
                                                    SavedIPhotoPrefs::iPhotoPrefsFile().posixPath(), unusable);
        break;
    }
    case Target::IApps: {
        // The iApps file may carry the Finder lock: it is lifted for the write, and
        // put back only after an iMovie registration.
        const bool iMovie = creatorCode.compare(MainModule::iMovieCreatorCode, Qt::CaseInsensitive) == 0;
        plan.writes = {
            RegistrationWrites::libraryWrite(target, value,
                                             iMovie ? PreparedDomain::Lock::PutBack : PreparedDomain::Lock::Lifted)};
        break;
    }
    case Target::Aperture: plan.writes = {RegistrationWrites::libraryWrite(target, value)}; break;
    case Target::None: break;
    }
    return plan;
}

FolderItem LibraryRegistration::incomingCopy(const FolderItem& folder) const
{
    return MainModule::saveIPhotoPrefs ? SavedIPhotoPrefs::savedCopy(m_listFolder, entryOf(folder)) : FolderItem();
}

RegistrationOutcome LibraryRegistration::registerLibrary(const FolderItem& library, const QString& creatorCode)
{
    const std::optional<Plan> plan = planFor(library, creatorCode);
    if (!plan)
        return {};
    QString refused;
    std::optional<std::vector<PreparedDomain>> prepared =
        RegistrationWrites::prepareAll(plan->application, plan->folder, plan->writes, &refused);
    if (!prepared) {
        qWarning("Library not registered: %s", qUtf8Printable(refused));
        return {false, refused};
    }
    QString sideFailure;
    // Only the first non-empty reason is kept; later side writes are still tried, but their
    // failures are dropped.
    const auto note = [&](const QString& file, const QString& reason) {
        if (sideFailure.isEmpty() && !reason.isEmpty())
            sideFailure = partlyWrittenMessage(plan->application, plan->folder, file, reason);
    };
    if (targetOf(creatorCode) == Target::IPhoto && MainModule::saveIPhotoPrefs) {
        // The leaving copy is saved before any commit, while iPhoto's preferences still belong to
        // the old library; -1, meaning no listed row, skips it.
        const int leaving = currentLibraryIndex(creatorCode);
        if (leaving != -1)
            note(SavedIPhotoPrefs::savedCopy(m_listFolder, m_entryNames[leaving]).posixPath(),
                 saveLeavingCopy(leaving));
    }
    // A failure found while planning is reported only when the leaving copy was saved without
    // error.
    if (sideFailure.isEmpty())
        sideFailure = plan->sideFailure;
    // When the application's own domain fails, no side domain is committed and the answer is not
    // registered, though the leaving copy is already saved.
    if (const QString reason = RegistrationWrites::commit(prepared->front()); !reason.isEmpty())
        return {false, RegistrationWrites::notGiven(plan->application, plan->folder, plan->writes.first(), reason,
                                                    prepared->front().form())};
    // Side domains start at index 1; for iPhoto, index 1 is the auto-import path in the iApps
    // domain.
    for (size_t i = 1; i < prepared->size(); ++i)
        note((*prepared)[i].file(), RegistrationWrites::commit((*prepared)[i]));
    return {true, sideFailure};
}

// iPhoto's preferences as they are now go into the saved copy of the library being
// left; "" when written, else the reason.
QString LibraryRegistration::saveLeavingCopy(int leaving) const
{
    const FileCalls::FailureWatch watch;
    QString error;
    return saveIPhotoPrefsForRow(leaving, true, &error) ? QString() : reasonOf(watch, error);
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
        // A row that resolves to something other than a folder is skipped, so the first folder row
        // with the same path wins.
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
    // An alias already in the list folder names itself, even before any row holds it.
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
    // Nil items and items without an entry count as success, so false means that a save was tried
    // and failed.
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
    // A row outside the list or one that does not resolve answers true and leaves error untouched.
    return !library
        || SavedIPhotoPrefs::save(SavedIPhotoPrefs::savedCopy(m_listFolder, m_entryNames[row]), library, overwrite,
                                  error);
}
