#include "library/EntryChange.h"

#include "framework/AtomicFile.h"
#include "framework/FileCalls.h"
#include "framework/FolderItem.h"
#include "library/LibraryRows.h"

#include <QFileInfo>
#include <QList>
#include <QUrl>
#include <utility>

namespace {

const QByteArray Heading("Shelvana pending change 1");
const QByteArray RenameWord("rename");
const QByteArray DeleteWord("delete");

// Names go one to a line, percent-encoded, so that any byte a name may hold
// (a line end included) comes back as it was.
QByteArray encodeName(const QString& name)
{
    return QUrl::toPercentEncoding(name);
}

std::optional<QString> decodeName(const QByteArray& line)
{
    const QString name = QUrl::fromPercentEncoding(line);
    if (line.isEmpty() || encodeName(name) != line)
        return std::nullopt;
    return name;
}

// The files of an entry in the order of the change's steps, as (old, new) names.
QList<std::pair<QString, QString>> renameSteps(const QString& from, const QString& to)
{
    QList<std::pair<QString, QString>> steps;
    const QStringList oldNames = LibraryRows::companionNames(from);
    const QStringList newNames = LibraryRows::companionNames(to);
    for (qsizetype i = 0; i < oldNames.size(); ++i)
        steps.append({oldNames[i], newNames[i]});
    steps.append({from, to});
    return steps;
}

bool failWith(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

bool takeRenameSteps(const QString& listFolder, const QList<std::pair<QString, QString>>& steps, QString* error)
{
    const FolderItem folder(listFolder);
    for (const auto& [from, to] : steps) {
        FolderItem file = folder.child(from);
        if (file.isNil() || !file.completeRename(to))
            return failWith(error, file.isNil() ? QStringLiteral("\"%1\" is not a valid name").arg(from) : file.lastError());
    }
    return true;
}

} // namespace

EntryChange::EntryChange(Kind kind, const QString& name, const QString& newName)
    : m_kind(kind), m_name(name), m_newName(newName)
{
}

EntryChange EntryChange::renaming(const QString& oldName, const QString& newName)
{
    return EntryChange(Kind::Rename, oldName, newName);
}

EntryChange EntryChange::deleting(const QString& name)
{
    return EntryChange(Kind::Delete, name, QString());
}

QString EntryChange::recordPath(const QString& listFolder)
{
    return QFileInfo(listFolder).path() + QStringLiteral("/SV Pending Change");
}

QByteArray EntryChange::encode() const
{
    QByteArray record = Heading + '\n';
    if (m_kind == Kind::Rename)
        return record + RenameWord + '\n' + encodeName(m_name) + '\n' + encodeName(m_newName) + '\n';
    return record + DeleteWord + '\n' + encodeName(m_name) + '\n';
}

std::optional<EntryChange> EntryChange::decode(const QByteArray& record)
{
    if (!record.endsWith('\n'))
        return std::nullopt;
    const QList<QByteArray> lines = record.chopped(1).split('\n');
    if (lines.size() < 3 || lines[0] != Heading)
        return std::nullopt;
    const std::optional<QString> name = decodeName(lines[2]);
    if (lines[1] == DeleteWord && lines.size() == 3 && name)
        return deleting(*name);
    if (lines[1] != RenameWord || lines.size() != 4 || !name)
        return std::nullopt;
    const std::optional<QString> newName = decodeName(lines[3]);
    if (!newName)
        return std::nullopt;
    return renaming(*name, *newName);
}

bool EntryChange::record(const QString& listFolder, QString* error) const
{
    return AtomicFile::write(recordPath(listFolder), encode(), error);
}

bool EntryChange::clearRecord(const QString& listFolder, QString* error)
{
    // The steps are on disk before the record that names them goes.
    AtomicFile::syncFolder(listFolder);
    return FileCalls::unlink(recordPath(listFolder))
        || failWith(error, QStringLiteral("could not remove %1: %2").arg(recordPath(listFolder), qt_error_string()));
}

bool EntryChange::canFinish(const QString& listFolder) const
{
    if (m_kind == Kind::Delete)
        return true;
    const FolderItem folder(listFolder);
    for (const auto& [from, to] : renameSteps(m_name, m_newName)) {
        const FolderItem source = folder.child(from), target = folder.child(to);
        if (source.isNil() || target.isNil() || (source.exists() && target.exists()))
            return false;
    }
    return true;
}

bool EntryChange::finish(const QString& listFolder, QString* error) const
{
    if (m_kind == Kind::Rename)
        return takeRenameSteps(listFolder, renameSteps(m_name, m_newName), error);
    const FolderItem folder(listFolder);
    const QStringList files = QStringList{m_name} + LibraryRows::companionNames(m_name);
    for (const QString& name : files) {
        const FolderItem file = folder.child(name);
        if (file.isNil() || !file.completeRemove())
            return failWith(error, file.isNil() ? QStringLiteral("\"%1\" is not a valid name").arg(name) : file.lastError());
    }
    return true;
}

// A file whose old name is held (by the item that never moved, or by another)
// stays where it is.
bool EntryChange::undo(const QString& listFolder, QString* error) const
{
    const FolderItem folder(listFolder);
    QList<std::pair<QString, QString>> back;
    for (const auto& [from, to] : renameSteps(m_name, m_newName)) {
        const FolderItem old = folder.child(from);
        if (old.isNil() || !old.exists())
            back.prepend({to, from});
    }
    return takeRenameSteps(listFolder, back, error);
}
