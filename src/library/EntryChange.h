#pragma once

#include "framework/FileCalls.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// A rename or delete of a library entry that a kill must not cut in two. Its
// record is written (atomically) into the program's folder before the first step
// and removed after the last; each step moves or deletes one file, and can be
// taken again, so the next start can finish the change, or take it back. The
// record notes what identifies each file before the first step: a step is taken,
// or taken back, only for a file that is still that file, so a record that no
// longer fits the folder never touches another entry's files. Another entry's file
// at a companion's name (see LibraryRows::belongsToAnother) is no companion: it is
// neither noted nor taken. The record
// stays out of the list folder, which other programs read.
class EntryChange {
public:
    enum class Kind { Rename, Delete };

    // One file of the change, in the order of the steps: its name, its new name (a
    // delete's is ""), and what identified it when the change was noted (none when it
    // was not there then).
    struct Step {
        QString name;
        QString newName;
        std::optional<FileCalls::Identity> identity;
        bool operator==(const Step&) const = default;
    };

    // The change of the entry's files as the list folder holds them now.
    static EntryChange renaming(const QString& listFolder, const QString& oldName, const QString& newName);
    static EntryChange deleting(const QString& listFolder, const QString& name);

    Kind kind() const { return m_kind; }
    QString name() const { return m_name; }
    QString newName() const { return m_newName; }
    const QList<Step>& steps() const { return m_steps; }

    // The record "SV Pending Change" beside the list folder. Names are kept by their
    // bytes. A record of an older program, which noted no identities, is read when its
    // names are exact; its steps then have none. One whose identities note no birth
    // times is read too; its files are then told by device and inode alone.
    static QString recordPath(const QString& listFolder);
    QByteArray encode() const;
    static std::optional<EntryChange> decode(const QByteArray& record);
    bool record(const QString& listFolder, QString* error) const;
    static bool clearRecord(const QString& listFolder, QString* error);

    // Whether a rename's old and new names are both entries. No rename leaves that:
    // its record is stale or made by hand, and is taken up for neither.
    bool namesTwoEntries(const QString& listFolder) const;
    // Whether the steps left can be taken: a rename's new names are held by no file
    // but the change's own; a delete's entry is still the one noted, or gone. Without
    // identities only what no entry owns is taken: such a change is finished only
    // once its entry has gone from its old name.
    bool canFinish(const QString& listFolder) const;
    // Takes every step not yet taken (rename: the companions, then the entry; delete:
    // the entry, then its companions; each file before its sidecar). A file that is
    // not the change's own is left, and logged. Stops at the first step that fails.
    bool finish(const QString& listFolder, QString* error) const;
    // Takes a rename's steps back, the entry first; a delete has none to take back
    // while its entry is there.
    bool undo(const QString& listFolder, QString* error) const;

private:
    EntryChange(Kind kind, const QString& name, const QString& newName, QList<Step> steps, bool noted);
    bool isOwn(const QString& listFolder, const Step& step, const QString& at, const QString& owner) const;
    // Whether another entry's file stands at a place of a companion's step.
    bool isOtherEntry(const QString& listFolder, const Step& step, const QString& at) const;
    bool move(const QString& listFolder, const Step& step, bool back, QString* error) const;
    bool remove(const QString& listFolder, const Step& step, QString* error) const;

    Kind m_kind;
    QString m_name;
    QString m_newName;
    QList<Step> m_steps;
    bool m_noted; // false for a record of an older program
};
