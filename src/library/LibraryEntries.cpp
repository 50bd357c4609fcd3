#include "library/LibraryEntries.h"

#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/FolderItem.h"
#include "library/EntryChange.h"
#include "library/KeptAside.h"
#include "library/LibraryRows.h"

#include <QList>
#include <algorithm>
#include <optional>

namespace LibraryEntries {
namespace {

// Every file made for an entry stays within a file name's 255 bytes; the longest
// is the sidecar of its thumbnail, "._TB_" + name + ".jpg".
constexpr int longestName = 255 - 9;

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

// Whether an item of the folder has the name in any letter case. The item `own`, which
// the rename itself moves to that name, takes nothing: a change of case alone is free.
bool isTaken(const FolderItem& folder, const QString& name, const QString& own)
{
    const QString folded = name.toCaseFolded();
    const QList<FolderItem> items = folder.items();
    return std::any_of(items.begin(), items.end(), [&](const FolderItem& item) {
        return item.name() != own && item.name().toCaseFolded() == folded;
    });
}

// Whether both names reach one file, as on a file system that ignores letter case.
bool isSameFile(const QString& folder, const QString& name, const QString& other)
{
    const std::optional<FileCalls::Identity> first = FileCalls::identityOf(folder + u'/' + name);
    const std::optional<FileCalls::Identity> second = FileCalls::identityOf(folder + u'/' + other);
    return first && second && first->isSameFile(*second);
}

// A change that could not be taken up keeps its record, for the next start.
void clearRecord(const QString& listFolder)
{
    QString why;
    if (!EntryChange::clearRecord(listFolder, &why))
        qWarning("%s", qUtf8Printable(why));
}

} // namespace

bool isValidName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(u'.') && !name.contains(u'/')
        && std::none_of(name.begin(), name.end(), isControl) && FileName::encode(name).size() <= longestName;
}

bool remove(const QString& listFolder, const QString& name)
{
    const FolderItem entry = FolderItem(listFolder).child(name);
    if (entry.isNil() || !LibraryRows::isEntry(listFolder, name))
        return false;
    const EntryChange change = EntryChange::deleting(listFolder, name);
    QString why;
    if (!change.record(listFolder, &why)) {
        qWarning("%s not deleted: %s", qUtf8Printable(FileName::shown(entry.posixPath())), qUtf8Printable(why));
        return false;
    }
    const bool finished = change.finish(listFolder, &why);
    if (!finished)
        qWarning("%s", qUtf8Printable(why));
    const bool gone = !entry.exists();
    if (finished || !gone)
        clearRecord(listFolder);
    return gone;
}

Rename rename(const QString& listFolder, const QString& oldName, const QString& newName)
{
    const FolderItem folder(listFolder);
    const FolderItem entry = folder.child(oldName);
    if (!isValidName(newName) || entry.isNil())
        return Rename::InvalidName;
    if (isTaken(folder, newName, oldName))
        return Rename::NameTaken;
    const QStringList oldNames = LibraryRows::companionNames(oldName);
    const QStringList newNames = LibraryRows::companionNames(newName);
    for (qsizetype i = 0; i < oldNames.size(); ++i)
        if (folder.child(oldNames[i]).exists() && !LibraryRows::belongsToAnother(listFolder, oldNames[i], oldName)
            && isTaken(folder, newNames[i], oldNames[i]))
            return Rename::NameTaken;
    if (!entry.exists())
        return Rename::Failed;
    if (isSameFile(listFolder, oldName, newName))
        return Rename::Unchanged;
    KeptAside(listFolder).keepLeftoversOf(newName);
    const EntryChange change = EntryChange::renaming(listFolder, oldName, newName);
    QString why;
    if (!change.record(listFolder, &why)) {
        qWarning("%s not renamed: %s", qUtf8Printable(FileName::shown(entry.posixPath())), qUtf8Printable(why));
        return Rename::Failed;
    }
    if (change.finish(listFolder, &why)) {
        clearRecord(listFolder);
        return Rename::Done;
    }
    qWarning("%s", qUtf8Printable(why));
    if (change.undo(listFolder, &why))
        clearRecord(listFolder);
    else
        qWarning("%s", qUtf8Printable(why));
    return Rename::Failed;
}

} // namespace LibraryEntries
