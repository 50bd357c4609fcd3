#include "library/RegistrationWrites.h"

#include "framework/FileCalls.h"
#include "library/RegistrationValues.h"

namespace RegistrationWrites {

namespace {

// The form of the file the values go into is that of the file they are applied to.
QString formOwner(const DomainWrite& write)
{
    return write.request.basedOn.isEmpty() ? write.request.applicationID : write.request.basedOn;
}

} // namespace

DomainWrite libraryWrite(RegistrationValues::Target target, const QString& value, PreparedDomain::Lock lock)
{
    const QVariant stored = target == RegistrationValues::Target::IApps ? QVariant(QVariantList{value}) : value;
    return {{RegistrationValues::domainOf(target), {{RegistrationValues::keyOf(target), stored}}, {}, lock}, value};
}

DomainWrite stringWrite(RegistrationValues::Target target, const QString& key, const QString& value)
{
    return {{RegistrationValues::domainOf(target), {{key, value}}}, value};
}

QString notGiven(const QString& application, const FolderItem& library, const DomainWrite& write, const QString& reason)
{
    if (!write.value.isEmpty() && !RegistrationValues::isStorable(write.value, formOwner(write)))
        return RegistrationValues::notStorableMessage(application, library, formOwner(write));
    return RegistrationValues::notWrittenMessage(application, library, write.request.applicationID, reason);
}

std::optional<std::vector<PreparedDomain>> prepareAll(const QString& application, const FolderItem& library,
                                                      const QList<DomainWrite>& writes, QString* refusal)
{
    std::vector<PreparedDomain> prepared;
    for (const DomainWrite& write : writes) {
        const FileCalls::FailureWatch watch;
        QString why;
        std::optional<PreparedDomain> one = PreparedDomain::prepare(write.request, &why);
        if (!one) {
            if (refusal)
                *refusal = notGiven(application, library, write, RegistrationValues::reasonOf(watch, why));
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
    return prepared.commit(&why) ? QString() : RegistrationValues::reasonOf(watch, why);
}

QString write(const QString& application, const FolderItem& library, const DomainWrite& write)
{
    QString refusal;
    std::optional<std::vector<PreparedDomain>> prepared = prepareAll(application, library, {write}, &refusal);
    if (!prepared)
        return refusal;
    const QString reason = commit(prepared->front());
    return reason.isEmpty() ? QString() : notGiven(application, library, write, reason);
}

}
