#include "platform/PreparedDomain.h"

#include "framework/FailureLog.h"
#include "framework/FileCalls.h"
#include "framework/RegularFile.h"
#include "platform/CFPreferencesMBS.h"
#include "platform/FileLock.h"
#include "platform/PropertyList.h"

#include <sys/stat.h>

namespace {

// The reason goes to the warning log and to the caller that asks for it.
bool failed(const QString& file, QString* why, const QString& reason)
{
    qWarning("Preferences %s not written: %s", qUtf8Printable(file), qUtf8Printable(reason));
    if (why)
        *why = reason;
    return false;
}

// As many links as the system follows in one path.
constexpr int linksFollowed = 40;

// Where the domain's file is written: the file itself, or the end of its chain of
// links (which may name nothing yet: the new file is made there, as a write through
// the link would make it). "" for a chain that goes round.
QString placeOf(const QString& file)
{
    QString path = file;
    for (int hop = 0; hop < linksFollowed; ++hop) {
        if (FileCalls::kindOf(path) != FileCalls::Kind::Link)
            return path;
        path = FileCalls::linkTarget(path);
    }
    return {};
}

// The bytes of the file the values are applied to: none for a missing or empty
// file, nothing for one that cannot be read.
std::optional<QByteArray> bytesOf(const QString& path)
{
    if (FileCalls::targetKindOf(path) == FileCalls::Kind::Missing)
        return QByteArray();
    return RegularFile::read(path, PropertyList::largestFile, RegularFile::Links::Follow);
}

const QString unreadable = QStringLiteral("the file holds no readable property list");

// The file the values are applied to.
QString basedOn(const PreparedDomain::Request& request, const QString& place)
{
    return request.basedOn.isEmpty() ? place : CFPreferencesMBS::domainFile(request.basedOn);
}

} // namespace

struct PreparedDomain::Made {
    Source source;
    AtomicFile::Staged staged;
};

PreparedDomain::PreparedDomain(const Request& request, const QString& file, Source source, AtomicFile::Staged staged)
    : m_request(request), m_file(file), m_source(std::move(source)), m_staged(std::move(staged))
{
}

std::optional<PreparedDomain> PreparedDomain::prepare(const Request& request, QString* why)
{
    const QString file = CFPreferencesMBS::domainFile(request.applicationID);
    if (file.isEmpty()) {
        if (why)
            *why = QStringLiteral("%1 names no preferences file").arg(request.applicationID);
        return std::nullopt;
    }
    const FileLock lock(file);
    if (!lock.isHeld())
        return failed(file, why, QStringLiteral("another program holds its lock")), std::nullopt;
    std::optional<Made> made = make(request, file, why);
    if (!made)
        return std::nullopt;
    return PreparedDomain(request, file, std::move(made->source), std::move(made->staged));
}

bool PreparedDomain::commit(QString* why)
{
    if (!m_staged)
        return failed(m_file, why, QStringLiteral("it was written already"));
    AtomicFile::Staged staged = std::move(*m_staged);
    m_staged.reset();
    const FileLock lock(m_file);
    if (!lock.isHeld())
        return failed(m_file, why, QStringLiteral("another program holds its lock"));
    const QString place = placeOf(m_file);
    const QString source = basedOn(m_request, place);
    const bool unchanged = place == staged.target()
                        && Source{bytesOf(source), FileCalls::statusOf(place).mode} == m_source;
    std::optional<Made> made;
    if (!unchanged) {
        made = make(m_request, m_file, why);
        if (!made)
            return false;
    }
    return (made ? made->staged : staged).place(why); // which says why it failed
}

std::optional<PreparedDomain::Made> PreparedDomain::make(const Request& request, const QString& file, QString* why)
{
    const auto fail = [&](const QString& reason) { return failed(file, why, reason), std::nullopt; };
    const QString place = placeOf(file);
    if (place.isEmpty())
        return fail(QStringLiteral("its link leads round in a circle"));
    if (place == file && !FileCalls::makeFolders(FileCalls::folderOf(file)))
        return fail(QStringLiteral("its folder cannot be made"));
    const FileCalls::Status status = FileCalls::statusOf(place);
    const bool exists = status.kind != FileCalls::Kind::Missing;
    if (exists && !(status.mode & S_IWUSR) && request.lock == Lock::Refuses)
        return fail(QStringLiteral("the file is locked"));
    Source source{bytesOf(basedOn(request, place)), status.mode};
    if (!source.bytes)
        return fail(unreadable);
    PropertyList::Format format = PropertyList::Format::Binary;
    QVariantMap values;
    if (!source.bytes->isEmpty()) {
        const QVariant root = PropertyList::parse(*source.bytes, &format);
        if (root.typeId() != QMetaType::QVariantMap) // never overwrite a file we cannot read back
            return fail(unreadable);
        values = root.toMap();
    }
    for (auto it = request.values.cbegin(); it != request.values.cend(); ++it) {
        if (it.value().isValid())
            values.insert(it.key(), it.value());
        else
            values.remove(it.key());
    }
    QString reason;
    const QByteArray data = PropertyList::serialize(values, format, &reason);
    if (data.isEmpty())
        return fail(reason);
    std::optional<uint> mode;
    if (exists && request.lock == Lock::Lifted)
        mode = (status.mode & 0777) | S_IWUSR;
    std::optional<AtomicFile::Staged> staged = AtomicFile::stage(place, data, mode, why); // which says why it failed
    if (!staged)
        return std::nullopt;
    return Made{std::move(source), std::move(*staged)};
}
