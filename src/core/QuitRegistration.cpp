/*
 * Decides which library iPhoto and iMovie are left registered with when the program quits. Rows of
 * the main window's library list name alias entries in the list folder, and each entry is resolved
 * to the library it points at. Paths are then compared against the registrar's current libraries
 * or a named entry. All registrations go through the LibraryRegistrar handed in and are collected
 * by Registrations. Registrations keeps the first failure without stopping later registrations, so
 * every call still runs all of its registrations.
 */
#include "core/QuitRegistration.h"

#include "core/App.h"
#include "core/MainModuleLog.h"
#include "core/MainModulePrefs.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"

using namespace MainModule;

namespace {

// Answers a nil item when the list folder has no entry of that name; otherwise it answers the
// entry resolved as an alias, which may itself be nil.
FolderItem libraryOf(const FolderItem& listFolder, const QString& entryName)
{
    const FolderItem entry = listFolder.child(entryName);
    return entry ? App()->resolveAlias(entry, false) : FolderItem();
}

// A nil item gives "", which callers treat as no match, so a nil current library never equals a
// row's path.
QString pathOf(const FolderItem& item)
{
    return item ? item.absolutePath() : QString();
}

// The registrations of one quit; the first failure is kept.
class Registrations {
public:
    explicit Registrations(LibraryRegistrar& registrar) : m_registrar(registrar) {}

    void add(const FolderItem& library, const QString& creatorCode)
    {
        const RegistrationOutcome outcome = m_registrar.registerLibrary(library, creatorCode);
        // Only the first non-empty failure is kept; a later failure after a success still fills
        // it, since success leaves it empty.
        if (m_failure.isEmpty())
            m_failure = outcome.failure;
    }
    void addForBoth(const FolderItem& library)
    {
        add(library, iPhotoCreatorCode);
        add(library, iMovieCreatorCode);
    }
    bool answer(QString* error) const
    {
        if (error)
            *error = m_failure;
        // True also when nothing was registered at all, for example when every row was skipped.
        return m_failure.isEmpty();
    }

private:
    LibraryRegistrar& m_registrar;
    QString m_failure;
};

} // namespace

namespace QuitRegistration {

QList<LibraryRowRef> libraryRows()
{
    // Column 0 holds the entry name and column 3 the password record, in the order of
    // LibraryRowRef's fields.
    const ListBox3* list = ListWindow()->LibraryList();
    QList<LibraryRowRef> rows;
    for (int row = 0; row < list->ListCount(); ++row)
        rows.append({list->Cell(row, 0), list->Cell(row, 3)});
    return rows;
}

bool replaceProtectedLibraries(const QList<LibraryRowRef>& rows, const FolderItem& listFolder,
                               LibraryRegistrar& registrar, QString* error)
{
    Registrations made(registrar);
    // A nil library stands for iPhoto's default library, so this resets both applications before
    // the protected-library check below.
    if (ResetDefault)
        made.addForBoth(FolderItem());
    // Read after the reset registrations above, so the comparison uses whatever the registrar
    // reports by then.
    const QString iPhotoPath = pathOf(registrar.currentLibrary(iPhotoCreatorCode));
    const QString iMoviePath = pathOf(registrar.currentLibrary(iMovieCreatorCode));
    for (const LibraryRowRef& row : rows) {
        if (row.passwordRecord.isEmpty())
            continue;
        const QString path = pathOf(libraryOf(listFolder, row.entryName));
        if (path.isEmpty())
            continue;
        // A protected library current for both applications gets two registrations of nil, one per
        // creator code.
        if (path == iPhotoPath)
            made.add(FolderItem(), iPhotoCreatorCode);
        if (path == iMoviePath)
            made.add(FolderItem(), iMovieCreatorCode);
    }
    return made.answer(error);
}

bool registerOnQuitLibrary(const QList<LibraryRowRef>& rows, const FolderItem& listFolder, LibraryRegistrar& registrar,
                           QString* error)
{
    Registrations made(registrar);
    // With ResetDefault off, nothing is registered and the answer is true with an empty error.
    if (!ResetDefault)
        return made.answer(error);
    for (const LibraryRowRef& row : rows) {
        const FolderItem entry = listFolder.child(row.entryName);
        // The entry file's own path is compared with registerOnQuitLib, not the path of the
        // library it resolves to.
        if (!entry || entry.absolutePath() != registerOnQuitLib || !entry.exists())
            continue;
        const FolderItem library = App()->resolveAlias(entry, false);
        if (!library || !library.exists() || !row.passwordRecord.isEmpty())
            continue;
        made.addForBoth(library);
        // Only the first listed match is registered, even if a later row would also qualify.
        break;
    }
    return made.answer(error);
}

QString defaultLibraryEntry(const QList<LibraryRowRef>& rows, const FolderItem& listFolder,
                            const FolderItem& defaultLibrary)
{
    QString found;
    // A nil or missing default library gives "".
    if (!defaultLibrary || !defaultLibrary.exists())
        return found;
    for (const LibraryRowRef& row : rows) {
        const FolderItem entry = listFolder.child(row.entryName);
        const FolderItem library = libraryOf(listFolder, row.entryName);
        // Matching compares POSIX paths of the resolved library and the default library.
        if (!entry || !library || library.posixPath() != defaultLibrary.posixPath())
            continue;
        makeLogEntry(QStringLiteral("Setting RegOnQuitLib to Default Library."), 0);
        // There is no break, so with two matching rows the second row's entry path is returned and
        // the log line is written twice.
        found = entry.absolutePath();
    }
    return found;
}

} // namespace QuitRegistration
