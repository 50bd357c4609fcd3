#pragma once

#include "framework/FolderItem.h"

#include <QList>
#include <QString>
#include <functional>

// The libraries that the register-on-quit popup offers: the listed libraries that
// have no password, were found, and whose entry and library can both be had.
namespace RegisterOnQuitRows {

struct ListRow {
    QString entryName;      // cell 0
    QString modified;       // cell 1: "n/a" when the library was not found
    QString passwordRecord; // cell 3: "" without a password
};

struct Row {
    QString text; // the entry name, with " (Default Library)" for iPhoto's default library
    QString tag;  // the entry file's path, as registerOnQuitLib stores it
};

using Resolver = std::function<FolderItem(const FolderItem& entry)>;

QList<Row> rows(const QList<ListRow>& list, const FolderItem& listFolder, const FolderItem& defaultLibrary,
                const Resolver& resolve);

// The row whose tag is the stored path; -1 when none is.
int indexOf(const QList<Row>& rows, const QString& registerOnQuitLib);

} // namespace RegisterOnQuitRows
