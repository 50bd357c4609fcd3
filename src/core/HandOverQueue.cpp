#include "core/HandOverQueue.h"
#include "core/App.h"

#include "core/AppEvents.h"
#include "core/PrefsWindows.h"
#include "framework/AfterModal.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "library/LibraryEntries.h"
#include "platform/handover/HandOverRecords.h"

namespace {

// The library folder an item names: an alias file's target, or the item itself.
QString libraryPathOf(class App& app, const FolderItem& item)
{
    return (item.isAlias() ? app.resolveAlias(item, false) : item).posixPath();
}

// Whether an entry of the list stands for the folder an item names.
bool isListed(class App& app, const FolderItem& item)
{
    if (!item.isDirectory() && !item.isAlias())
        return false;
    const QString library = libraryPathOf(app, item);
    for (const QString& name : FileCalls::names(app.ListFolder.posixPath()))
        if (LibraryEntries::isValidName(name) && libraryPathOf(app, app.ListFolder.child(name)) == library)
            return true;
    return false;
}

// A record's items to add: all of them, or after a run that began it and ended, those
// no entry lists yet.
QList<FolderItem> itemsToAdd(class App& app, const HandOverRecords::Record& record)
{
    QList<FolderItem> items;
    for (const QString& path : record.paths) {
        const FolderItem item(path);
        if (!record.begun || !isListed(app, item))
            items << item;
    }
    return items;
}

} // namespace

void HandOverQueue::addWaiting()
{
    if (!PrefsWindows::loaded() || m_scheduled)
        return; // the start-up adds them once its list is in place
    m_scheduled = true;
    AfterModal::run(&m_app, [this] {
        m_scheduled = false;
        addNow();
    });
}

void HandOverQueue::addNow()
{
    HandOverRecords records(handOverFolderPath());
    for (const HandOverRecords::Record& record : records.waiting()) {
        const std::optional<QString> begun = records.begin(record);
        if (!begun) {
            qWarning("Items handed over are left in \"%s\" for the next start: the record cannot be marked as begun",
                     qUtf8Printable(FileName::shown(records.folder() + u'/' + record.name)));
            continue;
        }
        m_app.OpenDocuments(itemsToAdd(m_app, record));
        if (!records.remove(*begun))
            qWarning(
                "\"%s\" could not be removed once its items were added; the next start adds only those of them that no "
                "entry lists",
                qUtf8Printable(FileName::shown(records.folder() + u'/' + *begun)));
    }
}
