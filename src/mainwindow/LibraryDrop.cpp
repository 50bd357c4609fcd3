/*
 * Sorts each dropped item in turn into a new entry, a thumbnail or a refusal, acting through the
 * Actions callbacks.
 */
#include "mainwindow/LibraryDrop.h"

namespace {
bool isRefused(const FolderItem& item)
{
    return item.isNil() || !item.exists() || item.isVolume()
        || item.name().endsWith(QLatin1String(".app"), Qt::CaseInsensitive);
}
} // namespace

QString LibraryDrop::take(const QList<FolderItem>& items, const Actions& actions)
{
    QString select;
    for (const FolderItem& item : items) {
        if (isRefused(item)) {
            actions.beep();
        } else if (item.isDirectory()) {
            actions.addFolder(item);
            // Each later folder that the list holds replaces the earlier name, so the last one
            // wins.
            if (actions.hasEntry(item.name()))
                select = item.name();
        } else if (actions.rowSelected()) {
            actions.setThumbnail(item);
        } else {
            actions.beep();
        }
    }
    return select;
}
