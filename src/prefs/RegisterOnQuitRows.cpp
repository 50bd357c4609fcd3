/*
 * Builds the rows of the register-on-quit popup from the library list and finds the stored library
 * among them. Each row pairs a shown name with the entry file's path used as its tag.
 */
#include "prefs/RegisterOnQuitRows.h"

namespace RegisterOnQuitRows {

QList<Row> rows(const QList<ListRow>& list, const FolderItem& listFolder, const FolderItem& defaultLibrary,
                const Resolver& resolve)
{
    const QString defaultPath = defaultLibrary ? defaultLibrary.posixPath() : QString();
    QList<Row> offered;
    for (const ListRow& row : list) {
        // Libraries with a password record, or whose modified cell reads "n/a", are skipped.
        if (!row.passwordRecord.isEmpty() || row.modified == QLatin1String("n/a"))
            continue;
        const FolderItem entry = listFolder.child(row.entryName);
        const FolderItem library = entry ? resolve(entry) : FolderItem();
        if (!library)
            continue;
        // The default library is matched by POSIX path. An empty default path marks no row.
        const bool isDefault = !defaultPath.isEmpty() && library.posixPath() == defaultPath;
        offered.append(
            {isDefault ? row.entryName + QStringLiteral(" (Default Library)") : row.entryName, entry.absolutePath()});
    }
    return offered;
}

int indexOf(const QList<Row>& rows, const QString& registerOnQuitLib)
{
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).tag == registerOnQuitLib)
            return i;
    }
    // An empty or unknown path matches no row.
    return -1;
}

} // namespace RegisterOnQuitRows
