#include "library/LibraryEntries.h"

#include "core/MainModulePrefs.h"
#include "framework/FileCalls.h"
#include "framework/FileFacts.h"
#include "framework/FileName.h"
#include "framework/FolderItem.h"
#include "framework/ResourceFork.h"
#include "library/EntryChange.h"
#include "library/EntryTies.h"
#include "library/KeptAside.h"
#include "library/LibraryRows.h"
#include "locking/PasswordEntry.h"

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
// the rename itself moves to that name, takes nothing: a change of case alone is free,
// also where the folder lists the file under another case of its name.
bool isTaken(const FolderItem& folder, const QString& name, const QString& own)
{
    const QString folded = name.toCaseFolded();
    const QList<FolderItem> items = folder.items();
    return std::any_of(items.begin(), items.end(), [&](const FolderItem& item) {
        return item.name() != own && item.name().toCaseFolded() == folded
            && !isSameFile(item.posixPath(), folder.posixPath() + u'/' + own);
    });
}

// Whether the folder's own listing holds the entry by the new name alone: a file
// system that ignores letter case may keep the old case through a rename.
bool isListedAs(const QString& listFolder, const QString& oldName, const QString& newName)
{
    const QStringList names = FileCalls::names(listFolder, FileCalls::Order::AsListed);
    return names.contains(newName) && !names.contains(oldName);
}

// The running program's register-on-quit setting follows the entry as the file's line does.
void carryTies(const QString& listFolder, const QString& from, const QString& to)
{
    MainModule::registerOnQuitLib = EntryTies::carried(MainModule::registerOnQuitLib, listFolder, from, to);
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
    // The keychain copy's removal is on disk before the change, which a start after a
    // kill finishes.
    const QString account = PasswordEntry::accountOf(listFolder, name);
    QString why;
    const PasswordEntry::CopyRemoval removal = PasswordEntry::noteCopyRemoval(listFolder, name, account, &why);
    const EntryChange change = EntryChange::deleting(listFolder, name);
    if (removal == PasswordEntry::CopyRemoval::NotNoted || !change.record(listFolder, &why)) {
        qWarning("%s not deleted: %s", qUtf8Printable(FileName::shown(entry.posixPath())), qUtf8Printable(why));
        if (removal == PasswordEntry::CopyRemoval::Noted)
            PasswordEntry::forgetCopyRemoval(listFolder, account);
        return false;
    }
    const bool finished = change.finish(listFolder, &why);
    if (!finished)
        qWarning("%s", qUtf8Printable(why));
    const bool gone = !entry.exists();
    if (finished || !gone)
        clearRecord(listFolder);
    if (gone)
        carryTies(listFolder, name, QString());
    if (removal == PasswordEntry::CopyRemoval::Noted) {
        if (gone)
            PasswordEntry::removeNotedCopy(listFolder, account);
        else
            PasswordEntry::forgetCopyRemoval(listFolder, account);
    }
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
    // Where the folder ignores letter case, the new names are the entry's own files.
    const bool caseIgnored = isSameFile(entry.posixPath(), listFolder + u'/' + newName);
    if (!caseIgnored)
        KeptAside(listFolder).keepLeftoversOf(newName);
    const EntryChange change = EntryChange::renaming(listFolder, oldName, newName);
    QString why;
    if (!change.record(listFolder, &why)) {
        qWarning("%s not renamed: %s", qUtf8Printable(FileName::shown(entry.posixPath())), qUtf8Printable(why));
        return Rename::Failed;
    }
    const bool finished = change.finish(listFolder, &why);
    if (finished && (!caseIgnored || isListedAs(listFolder, oldName, newName))) {
        clearRecord(listFolder);
        carryTies(listFolder, oldName, newName);
        return Rename::Done;
    }
    if (!finished)
        qWarning("%s", qUtf8Printable(why));
    if (change.undo(listFolder, &why))
        clearRecord(listFolder);
    else
        qWarning("%s", qUtf8Printable(why));
    return finished ? Rename::CaseKept : Rename::Failed;
}

} // namespace LibraryEntries
