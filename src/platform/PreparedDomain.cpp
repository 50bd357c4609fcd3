#include "platform/PreparedDomain.h"

#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/Unfinished.h"
#include "platform/DomainFile.h"
#include "platform/FileLock.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

// The reason goes to the warning log and to the caller that asks for it.
bool failed(const QString& file, QString* why, const QString& reason)
{
    qWarning("Preferences %s not written: %s", qUtf8Printable(FileName::shown(file)), qUtf8Printable(reason));
    if (why)
        *why = reason;
    return false;
}

// Every message of a refused write names the domain's file: only another place is
// named in the reason.
QString reasonAbout(const QString& file, const FileCalls::Refusal& refusal)
{
    return refusal.path == file ? qt_error_string(refusal.error) : refusal.text();
}

// On a first run the domain's folder is made, as a write of it makes it; never a
// folder where a link leads nowhere: the place's resolution names that instead.
void makeFolderOf(const QString& file)
{
    const QString folder = FileCalls::folderOf(file);
    QString above = folder;
    while (FileCalls::kindOf(above) == FileCalls::Kind::Missing && FileCalls::folderOf(above) != above)
        above = FileCalls::folderOf(above);
    if (above != folder && FileCalls::targetKindOf(above) == FileCalls::Kind::Folder)
        FileCalls::makeFolders(folder);
}

// The file the values are applied to.
QString basedOn(const PreparedDomain::Request& request, const QString& place)
{
    return request.basedOn.isEmpty() ? place : DomainFile::pathOf(request.basedOn);
}

} // namespace

struct PreparedDomain::Made {
    Source source;
    AtomicFile::Staged staged;
};

PreparedDomain::PreparedDomain(const Request& request, const QString& file, Source source, AtomicFile::Staged staged,
                               PropertyList::Format form)
    : m_request(request), m_file(file), m_source(std::move(source)), m_staged(std::move(staged)), m_form(form)
{
}

std::optional<PreparedDomain> PreparedDomain::prepare(const Request& request, QString* why,
                                                      std::optional<PropertyList::Format>* form)
{
    const QString file = DomainFile::pathOf(request.applicationID, why);
    if (file.isEmpty())
        return std::nullopt;
    const FileLock lock(file);
    if (!lock.isHeld())
        return failed(file, why, lock.lastError()), std::nullopt;
    std::optional<PropertyList::Format> read;
    std::optional<Made> made = make(request, file, why, &read);
    if (form)
        *form = read;
    if (!made)
        return std::nullopt;
    // Work files that a write killed before its end left in the folder go now.
    Unfinished::sweep(FileCalls::folderOf(made->staged.target()));
    return PreparedDomain(request, file, std::move(made->source), std::move(made->staged), *read);
}

bool PreparedDomain::commit(QString* why)
{
    if (!m_staged)
        return failed(m_file, why, QStringLiteral("it was written already"));
    AtomicFile::Staged staged = std::move(*m_staged);
    m_staged.reset();
    const FileLock lock(m_file);
    if (!lock.isHeld())
        return failed(m_file, why, lock.lastError());
    const std::optional<QString> place = FileCalls::openedPath(m_file);
    const bool unchanged = place && *place == staged.target()
                        && Source{DomainFile::bytesOf(basedOn(m_request, *place)), FileCalls::statusOf(*place).mode}
                               == m_source;
    if (unchanged)
        return staged.place(why); // which says why it failed
    std::optional<PropertyList::Format> read;
    std::optional<Made> made = make(m_request, m_file, why, &read);
    if (read)
        m_form = *read;
    return made && made->staged.place(why);
}

std::optional<PreparedDomain::Made> PreparedDomain::make(const Request& request, const QString& file, QString* why,
                                                         std::optional<PropertyList::Format>* form)
{
    const auto fail = [&](const QString& reason) { return failed(file, why, reason), std::nullopt; };
    makeFolderOf(file);
    FileCalls::Refusal refusal;
    const std::optional<QString> place = FileCalls::openedPath(file, &refusal);
    if (!place)
        return fail(reasonAbout(file, refusal));
    const FileCalls::Status status = FileCalls::statusOf(*place);
    if (status.kind == FileCalls::Kind::Folder)
        return fail(reasonAbout(file, {*place, EISDIR}));
    QString reason;
    const bool exists = status.kind != FileCalls::Kind::Missing;
    if (exists && !(status.mode & S_IWUSR) && request.lock == Lock::Refuses)
        return fail(QStringLiteral("the file is locked"));
    Source source{DomainFile::bytesOf(basedOn(request, *place), &reason), status.mode};
    if (!source.bytes)
        return fail(reason);
    PropertyList::Format format = PropertyList::Format::Binary;
    std::optional<QVariantMap> values = DomainFile::valuesOf(*source.bytes, &format, &reason);
    if (!values) // never overwrite a file we cannot read back
        return fail(reason);
    *form = format;
    for (auto it = request.values.cbegin(); it != request.values.cend(); ++it) {
        if (it.value().isValid())
            values->insert(it.key(), it.value());
        else
            values->remove(it.key());
    }
    // With nothing to apply, the file it is based on is taken byte for byte.
    const QByteArray data = request.values.isEmpty() && !source.bytes->isEmpty()
                              ? *source.bytes
                              : PropertyList::serialize(*values, format, &reason);
    if (data.isEmpty())
        return fail(reason);
    std::optional<uint> mode;
    if (exists && request.lock == Lock::Lifted)
        mode = (status.mode & 0777) | S_IWUSR;
    std::optional<AtomicFile::Staged> staged = AtomicFile::stage(*place, data, mode, why); // which says why it failed
    if (!staged)
        return std::nullopt;
    return Made{std::move(source), std::move(*staged)};
}
