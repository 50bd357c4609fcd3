#include "library/EntryChange.h"

#include "framework/AtomicFile.h"
#include "framework/FileFacts.h"
#include "framework/FileName.h"
#include "framework/KeptFile.h"
#include "framework/Sidecar.h"
#include "library/EntryTies.h"
#include "library/LibraryRows.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

const QByteArray Heading("Shelvana pending change 3");
// Its steps note no birth times.
const QByteArray IdentityHeading("Shelvana pending change 2");
// Its names alone, no steps.
const QByteArray OldHeading("Shelvana pending change 1");
const QByteArray RenameWord("rename");
const QByteArray DeleteWord("delete");
const QByteArray NotThere("-");

bool failWith(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// A file the change does not take stays where it is; the log tells why.
bool leave(const QString& path, const QString& why)
{
    qWarning("Left %s as it is: %s", qUtf8Printable(FileName::shown(path)), qUtf8Printable(why));
    return true;
}

// Another entry's file at a companion's name is passed by; the log tells it when the
// record had taken it for the companion.
bool leaveOthers(const QString& path, const EntryChange::Step& step)
{
    return !step.identity || leave(path, QStringLiteral("it belongs to another entry"));
}

// The files of an entry in the order of the change's steps, each before its sidecar.
QList<EntryChange::Step> stepsOf(EntryChange::Kind kind, const QString& name, const QString& newName)
{
    QList<std::pair<QString, QString>> files;
    const QStringList companions = LibraryRows::companionNames(name);
    if (kind == EntryChange::Kind::Delete) {
        files.append({name, QString()});
        for (const QString& companion : companions)
            files.append({companion, QString()});
    } else {
        const QStringList newCompanions = LibraryRows::companionNames(newName);
        for (qsizetype i = 0; i < companions.size(); ++i)
            files.append({companions[i], newCompanions[i]});
        files.append({name, newName});
    }
    QList<EntryChange::Step> steps;
    for (const auto& [from, to] : files) {
        steps.append({from, to, std::nullopt});
        steps.append({sidecarName(from), to.isEmpty() ? QString() : sidecarName(to), std::nullopt});
    }
    return steps;
}

// Whether a step is one of the entry's companions or their sidecars, not the entry's own.
bool isCompanionStep(const QString& entryName, const EntryChange::Step& step)
{
    return (Sidecar::isSidecarName(step.name) ? itemNameOf(step.name) : step.name) != entryName;
}

// Another entry's file at a companion's name is noted as not there: it is no companion.
QList<EntryChange::Step> notedSteps(const QString& listFolder, const QString& entryName, QList<EntryChange::Step> steps)
{
    for (EntryChange::Step& step : steps)
        if (!isCompanionStep(entryName, step) || !LibraryRows::belongsToAnother(listFolder, step.name, entryName))
            step.identity = FileCalls::identityOf(listFolder + u'/' + step.name);
    return steps;
}

// Names go one to a line, their bytes percent-encoded, so that any byte a name may
// hold (a line end included) comes back as it was.
QByteArray encodeName(const QString& name)
{
    return FileName::encode(name).toPercentEncoding();
}

// A name only as encodeName() writes it, and only one that names an item of a folder.
std::optional<QString> decodeName(const QByteArray& line)
{
    const QByteArray bytes = QByteArray::fromPercentEncoding(line);
    if (bytes.isEmpty() || bytes == "." || bytes == ".." || bytes.contains('/') || bytes.contains('\0')
        || bytes.toPercentEncoding() != line)
        return std::nullopt;
    return FileName::decode(bytes);
}

// The older program wrote each byte it could not hold as text as '?': a name of its
// records with one may stand for another name.
bool mayBeAnother(const QString& name)
{
    return name.contains(u'?');
}

// A step's line: the file's name, then its device, inode and birth time in
// nanoseconds ("-" where the file system keeps none), or "-" alone when it was not
// there.
QByteArray encodeStep(const EntryChange::Step& step)
{
    const QByteArray name = encodeName(step.name);
    if (!step.identity)
        return name + ' ' + NotThere;
    const FileCalls::Identity& identity = *step.identity;
    return name + ' ' + QByteArray::number(identity.device) + ' ' + QByteArray::number(identity.inode) + ' '
         + (identity.bornNs < 0 ? NotThere : QByteArray::number(identity.bornNs));
}

std::optional<quint64> decodeNumber(const QByteArray& text)
{
    bool ok = false;
    const quint64 number = text.toULongLong(&ok);
    return ok && QByteArray::number(number) == text ? std::optional(number) : std::nullopt;
}

std::optional<qint64> decodeBirth(const QByteArray& text)
{
    if (text == NotThere)
        return -1;
    const std::optional<quint64> number = decodeNumber(text);
    return number && *number <= quint64(std::numeric_limits<qint64>::max()) ? std::optional(qint64(*number))
                                                                            : std::nullopt;
}

// Reads the identity a step's line notes into the step; false when the line is not
// the step's. A line of a record with no birth times has none to read.
bool decodeStep(const QByteArray& line, bool withBirth, EntryChange::Step& step)
{
    const QList<QByteArray> fields = line.split(' ');
    if (fields[0] != encodeName(step.name))
        return false;
    if (fields.size() == 2)
        return fields[1] == NotThere;
    if (fields.size() != (withBirth ? 4 : 3))
        return false;
    const std::optional<quint64> device = decodeNumber(fields[1]);
    const std::optional<quint64> inode = decodeNumber(fields[2]);
    const std::optional<qint64> born = withBirth ? decodeBirth(fields[3]) : std::optional<qint64>(-1);
    if (!device || !inode || !born)
        return false;
    step.identity = FileCalls::Identity{*device, *inode, *born};
    return true;
}

} // namespace

EntryChange::EntryChange(Kind kind, const QString& name, const QString& newName, QList<Step> steps, bool noted)
    : m_kind(kind), m_name(name), m_newName(newName), m_steps(std::move(steps)), m_noted(noted)
{
}

EntryChange EntryChange::renaming(const QString& listFolder, const QString& oldName, const QString& newName)
{
    return EntryChange(Kind::Rename, oldName, newName,
                       notedSteps(listFolder, oldName, stepsOf(Kind::Rename, oldName, newName)), true);
}

EntryChange EntryChange::deleting(const QString& listFolder, const QString& name)
{
    return EntryChange(Kind::Delete, name, QString(), notedSteps(listFolder, name, stepsOf(Kind::Delete, name, {})),
                       true);
}

QString EntryChange::recordPath(const QString& listFolder)
{
    return FileCalls::folderOf(listFolder) + QStringLiteral("/SV Pending Change");
}

QByteArray EntryChange::encode() const
{
    QByteArray record = (m_noted ? Heading : OldHeading) + '\n';
    record += (m_kind == Kind::Rename ? RenameWord : DeleteWord) + '\n' + encodeName(m_name) + '\n';
    if (m_kind == Kind::Rename)
        record += encodeName(m_newName) + '\n';
    for (qsizetype i = 0; m_noted && i < m_steps.size(); ++i)
        record += encodeStep(m_steps[i]) + '\n';
    return record;
}

std::optional<EntryChange> EntryChange::decode(const QByteArray& record)
{
    const QList<QByteArray> lines = record.chopped(record.endsWith('\n') ? 1 : 0).split('\n');
    const bool withBirth = lines[0] == Heading;
    const bool noted = withBirth || lines[0] == IdentityHeading;
    if (!record.endsWith('\n') || lines.size() < 3 || (!noted && lines[0] != OldHeading)
        || (lines[1] != RenameWord && lines[1] != DeleteWord))
        return std::nullopt;
    const Kind kind = lines[1] == RenameWord ? Kind::Rename : Kind::Delete;
    const qsizetype namesEnd = kind == Kind::Rename ? 4 : 3;
    const std::optional<QString> name = decodeName(lines[2]);
    const std::optional<QString> newName = kind == Kind::Delete ? std::optional(QString())
                                         : lines.size() > 3     ? decodeName(lines[3])
                                                                : std::nullopt;
    if (!name || !newName || (!noted && (mayBeAnother(*name) || mayBeAnother(*newName))))
        return std::nullopt;
    QList<Step> steps = stepsOf(kind, *name, *newName);
    if (lines.size() != namesEnd + (noted ? steps.size() : 0))
        return std::nullopt;
    for (qsizetype i = 0; noted && i < steps.size(); ++i)
        if (!decodeStep(lines[namesEnd + i], withBirth, steps[i]))
            return std::nullopt;
    return EntryChange(kind, *name, *newName, std::move(steps), noted);
}

bool EntryChange::record(const QString& listFolder, QString* error) const
{
    return KeptFile::write(recordPath(listFolder), encode(), error);
}

bool EntryChange::clearRecord(const QString& listFolder, QString* error)
{
    // The steps are on disk before the record that names them goes.
    AtomicFile::syncFolder(listFolder);
    return FileCalls::unlink(recordPath(listFolder))
        || failWith(error, QStringLiteral("could not remove %1: %2")
                               .arg(FileName::shown(recordPath(listFolder)), qt_error_string()));
}

bool EntryChange::namesTwoEntries(const QString& listFolder) const
{
    return m_kind == Kind::Rename && LibraryRows::isEntry(listFolder, m_name)
        && LibraryRows::isEntry(listFolder, m_newName);
}

// Whether the file at a place is the step's own: with identities, the one noted (a
// file given the noted one's inode after it was gone is another, where the birth
// times tell); without, any file while the entry that owns that place is gone.
// Another entry's file is never a companion's step's own.
bool EntryChange::isOwn(const QString& listFolder, const Step& step, const QString& at, const QString& owner) const
{
    const std::optional<FileCalls::Identity> found = FileCalls::identityOf(listFolder + u'/' + at);
    if (!found || isOtherEntry(listFolder, step, at))
        return false;
    if (m_noted)
        return step.identity && step.identity->isSameFile(*found);
    return !isPresent(listFolder + u'/' + owner);
}

bool EntryChange::isOtherEntry(const QString& listFolder, const Step& step, const QString& at) const
{
    return isCompanionStep(m_name, step)
        && LibraryRows::belongsToAnother(listFolder, at, at == step.name ? m_name : m_newName);
}

bool EntryChange::canFinish(const QString& listFolder) const
{
    if (!m_noted)
        return !isPresent(listFolder + u'/' + m_name);
    if (m_kind == Kind::Delete)
        return !isPresent(listFolder + u'/' + m_name) || isOwn(listFolder, m_steps.first(), m_name, m_name);
    // Another entry's file at a companion's new name is none of the renamed entry's: it
    // is in the way only of a companion that would move there.
    return std::all_of(m_steps.begin(), m_steps.end(), [&](const Step& step) {
        return !isPresent(listFolder + u'/' + step.newName) || isOwn(listFolder, step, step.newName, m_newName)
            || (isOtherEntry(listFolder, step, step.newName) && !isOwn(listFolder, step, step.name, m_name));
    });
}

bool EntryChange::finish(const QString& listFolder, QString* error) const
{
    return std::all_of(m_steps.begin(), m_steps.end(),
                       [&](const Step& step) {
                           return m_kind == Kind::Rename ? move(listFolder, step, false, error)
                                                         : remove(listFolder, step, error);
                       })
        && EntryTies::carry(listFolder, m_name, m_newName, error);
}

bool EntryChange::undo(const QString& listFolder, QString* error) const
{
    if (m_kind == Kind::Delete)
        return true;
    return std::all_of(m_steps.rbegin(), m_steps.rend(),
                       [&](const Step& step) { return move(listFolder, step, true, error); })
        && EntryTies::carry(listFolder, m_newName, m_name, error);
}

// Moves the step's file from its name to its new name, or back; what is not the
// change's own, or would take another file's place, is left.
bool EntryChange::move(const QString& listFolder, const Step& step, bool back, QString* error) const
{
    const QString& from = back ? step.newName : step.name;
    const QString& to = back ? step.name : step.newName;
    const QString source = listFolder + u'/' + from, target = listFolder + u'/' + to;
    if (!isPresent(source))
        return true; // moved already, or never there
    if (isOtherEntry(listFolder, step, from))
        return leaveOthers(source, step);
    if (!isOwn(listFolder, step, from, back ? m_newName : m_name))
        return leave(source, QStringLiteral("it is not known to be the file the change was made for"));
    // Where the file system ignores letter case, a change of case alone finds the file
    // itself at its new name: the rename gives it the case it is given.
    if (isPresent(target) && !isSameFile(source, target))
        return leave(source, QStringLiteral("\"%1\" is taken").arg(FileName::shown(to)));
    return FileCalls::rename(source, target)
        || failWith(error,
                    QStringLiteral("could not rename %1 to %2").arg(FileName::shown(source), FileName::shown(to)));
}

// A folder that stands at a companion's name is never deleted with the entry.
bool EntryChange::remove(const QString& listFolder, const Step& step, QString* error) const
{
    const QString path = listFolder + u'/' + step.name;
    const FileCalls::Kind kind = FileCalls::kindOf(path);
    if (kind == FileCalls::Kind::Missing)
        return true;
    if (isOtherEntry(listFolder, step, step.name))
        return leaveOthers(path, step);
    if (!isOwn(listFolder, step, step.name, m_name))
        return leave(path, QStringLiteral("it is not known to be the file the change was made for"));
    if (kind == FileCalls::Kind::Folder)
        return leave(path, QStringLiteral("a folder is not deleted with an entry"));
    return FileCalls::unlink(path) || failWith(error, QStringLiteral("could not delete %1").arg(FileName::shown(path)));
}
