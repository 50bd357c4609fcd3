#include "library/ChosenEntry.h"

#include "core/App.h"
#include "framework/Beep.h"
#include "library/LibraryRows.h"
#include "mainwindow/ListBox3.h"
#include "platform/AliasFile.h"

namespace {

// Where the entry's alias points as stored, without resolving it: a library on a
// volume mounted in the meantime is still the same library.
QString targetOf(const QString& entryName)
{
    const FolderItem folder = App()->ListFolder;
    const FolderItem entry = folder.isNil() ? FolderItem() : folder.child(entryName);
    if (entry.isNil())
        return {};
    const auto record = AliasFile::storedRecord(entry);
    return record ? record->targetPath : QString();
}

} // namespace

ChosenEntry::ChosenEntry(const ListBox3& list, int row)
    : m_name(list.Cell(row, LibraryRows::NameCell)), m_target(targetOf(m_name))
{
}

int ChosenEntry::findAgain(ListBox3& list) const
{
    for (int row = 0; row < list.ListCount(); ++row) {
        if (list.Cell(row, LibraryRows::NameCell) != m_name)
            continue;
        if (targetOf(m_name) != m_target)
            break;
        if (list.ListIndex() != row)
            list.setListIndex(row);
        return row;
    }
    Beep::beep();
    return -1;
}
