#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A rename or delete of a library entry that a kill must not cut in two. Its
// record is written (atomically) into the program's folder before the first step
// and removed after the last; each step moves or deletes one file and then its
// sidecar, and can be taken again, so the next start can finish the change, or
// take a rename back. The record stays out of the list folder, which other
// programs read.
class EntryChange {
public:
    enum class Kind { Rename, Delete };

    static EntryChange renaming(const QString& oldName, const QString& newName);
    static EntryChange deleting(const QString& name);

    Kind kind() const { return m_kind; }
    QString name() const { return m_name; }
    QString newName() const { return m_newName; }

    // The record "SV Pending Change" beside the list folder.
    static QString recordPath(const QString& listFolder);
    QByteArray encode() const;
    static std::optional<EntryChange> decode(const QByteArray& record);
    bool record(const QString& listFolder, QString* error) const;
    static bool clearRecord(const QString& listFolder, QString* error);

    // Whether the steps left can all be taken: no new name of a rename is held by
    // an item that was not moved there.
    bool canFinish(const QString& listFolder) const;
    // Takes every step not yet taken (rename: the companions, then the entry; delete:
    // the entry, then its companions). Stops at the first step that fails.
    bool finish(const QString& listFolder, QString* error) const;
    // Takes a rename's steps back, the entry first.
    bool undo(const QString& listFolder, QString* error) const;

private:
    EntryChange(Kind kind, const QString& name, const QString& newName);
    Kind m_kind;
    QString m_name;
    QString m_newName;
};
