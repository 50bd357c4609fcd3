/*
 * Builds the domain writes a registration makes and carries each through two steps, prepare and
 * then commit. libraryWrite and stringWrite pair a PreparedDomain request with the value that
 * names the library. prepareAll prepares requests in order and stops at the first that fails, and
 * commit puts one prepared domain in place. Around each step a FileCalls::FailureWatch is opened
 * first, so RegistrationValues::reasonOf can give the system's reason for a failed file call.
 * notGiven turns any reason into the user's text, and write chains the whole path for a single
 * write.
 */
#include "library/RegistrationWrites.h"

#include "framework/FileCalls.h"
#include "library/RegistrationValues.h"

namespace RegistrationWrites {

DomainWrite libraryWrite(RegistrationValues::Target target, const QString& value, PreparedDomain::Lock lock)
{
    // Only the IApps target keeps the value as a list; for example "/Pics" is stored as ["/Pics"],
    // while every other target stores the plain string.
    const QVariant stored = target == RegistrationValues::Target::IApps ? QVariant(QVariantList{value}) : value;
    // The request holds one key/value pair and the given lock, with its third member left default.
    return {{RegistrationValues::domainOf(target), {{RegistrationValues::keyOf(target), stored}}, {}, lock}, value};
}

DomainWrite stringWrite(RegistrationValues::Target target, const QString& key, const QString& value)
{
    // No lock is passed, so the request's own default lock applies.
    return {{RegistrationValues::domainOf(target), {{key, value}}}, value};
}

QString notGiven(const QString& application, const FolderItem& library, const DomainWrite& write, const QString& reason,
                 std::optional<PropertyList::Format> form)
{
    // The storability text is chosen only when a file was read, the value is non-empty and that
    // file's format cannot hold it. With no form, any failure gives the generic not-written text.
    if (form && !write.value.isEmpty() && !PropertyList::canHold(write.value, *form))
        return RegistrationValues::notStorableMessage(application, library, *form);
    return RegistrationValues::notWrittenMessage(application, library, write.request.applicationID, reason);
}

std::optional<PreparedDomain> prepare(const PreparedDomain::Request& request, QString* reason,
                                      std::optional<PropertyList::Format>* form)
{
    // The watch must exist before the preparation starts, or file-call failures made during it
    // would not reach reasonOf.
    const FileCalls::FailureWatch watch;
    QString why;
    std::optional<PreparedDomain> prepared = PreparedDomain::prepare(request, &why, form);
    // reason is touched only on failure and only when the caller passed a pointer.
    if (!prepared && reason)
        *reason = RegistrationValues::reasonOf(watch, why);
    return prepared;
}

std::optional<std::vector<PreparedDomain>> prepareAll(const QString& application, const FolderItem& library,
                                                      const QList<DomainWrite>& writes, QString* refusal)
{
    std::vector<PreparedDomain> prepared;
    for (const DomainWrite& write : writes) {
        QString why;
        std::optional<PropertyList::Format> form;
        std::optional<PreparedDomain> one = prepare(write.request, &why, &form);
        // Returning here drops the domains already collected in the local vector.
        if (!one) {
            if (refusal)
                *refusal = notGiven(application, library, write, why, form);
            return std::nullopt;
        }
        prepared.push_back(std::move(*one));
    }
    return prepared;
}

QString commit(PreparedDomain& prepared)
{
    const FileCalls::FailureWatch watch;
    QString why;
    // An empty string means the commit reached the disk.
    return prepared.commit(&why) ? QString() : RegistrationValues::reasonOf(watch, why);
}

QString write(const QString& application, const FolderItem& library, const DomainWrite& write)
{
    QString refusal;
    std::optional<std::vector<PreparedDomain>> prepared = prepareAll(application, library, {write}, &refusal);
    if (!prepared)
        return refusal;
    // prepareAll was given exactly one write, so front() is its only prepared domain.
    const QString reason = commit(prepared->front());
    // The prepared domain's form is passed on, so a failed commit can still be reported as a path
    // the file cannot store.
    return reason.isEmpty() ? QString() : notGiven(application, library, write, reason, prepared->front().form());
}

}
