#include "library/LibraryEntries.h"

#include "framework/FolderItem.h"
#include "library/LibraryRows.h"

#include <QList>
#include <algorithm>
#include <utility>

namespace LibraryEntries {
namespace {

// Every file made for an entry stays within a file name's 255 bytes; the longest
// is the sidecar of its thumbnail, "._TB_" + name + ".jpg".
constexpr int LongestName = 255 - 9;

using Companion = QString (*)(const QString&);
const Companion companions[] = {LibraryRows::legacyName, LibraryRows::thumbnailName, LibraryRows::savedPrefsName};

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

bool isTaken(const FolderItem& folder, const QString& name)
{
    const QString folded = name.toCaseFolded();
    const QList<FolderItem> items = folder.items();
    return std::any_of(items.begin(), items.end(),
                       [&](const FolderItem& item) { return item.name().toCaseFolded() == folded; });
}

} // namespace

bool isValidName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(u'.') && !name.contains(u'/')
        && std::none_of(name.begin(), name.end(), isControl) && name.toUtf8().size() <= LongestName;
}

bool remove(const QString& listFolder, const QString& name)
{
    const FolderItem folder(listFolder);
    const FolderItem entry = folder.child(name);
    if (entry.isNil() || !LibraryRows::isEntry(listFolder, name) || !entry.remove())
        return false;
    for (Companion companion : companions) {
        const FolderItem file = folder.child(companion(name));
        if (!file.isNil() && file.exists())
            file.remove();
    }
    return true;
}

Rename rename(const QString& listFolder, const QString& oldName, const QString& newName)
{
    const FolderItem folder(listFolder);
    FolderItem entry = folder.child(oldName);
    if (!isValidName(newName) || entry.isNil())
        return Rename::InvalidName;
    if (isTaken(folder, newName))
        return Rename::NameTaken;
    QList<std::pair<FolderItem, QString>> moves;     // a companion and its new name
    for (Companion companion : companions) {
        const FolderItem file = folder.child(companion(oldName));
        if (file.exists()) {
            if (isTaken(folder, companion(newName)))
                return Rename::NameTaken;
            moves.append({file, companion(newName)});
        }
    }
    if (!entry.rename(newName))
        return Rename::Failed;
    QList<std::pair<FolderItem, QString>> done;      // renamed companions and their old names
    for (auto& [file, name] : moves) {
        const QString before = file.name();
        if (!file.rename(name)) {
            for (auto& [moved, old] : done)
                moved.rename(old);
            entry.rename(oldName);
            return Rename::Failed;
        }
        done.append({file, before});
    }
    return Rename::Done;
}

} // namespace LibraryEntries
