#include "platform/Keychain.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {

Keychain* replacement = nullptr;

// Runs a job to its end and answers its error.
QKeychain::Error runToCompletion(QKeychain::Job& job, const QString& account)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(account);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return job.error();
}

} // namespace

Keychain& Keychain::instance()
{
    static SecretServiceKeychain desktop;
    return replacement ? *replacement : desktop;
}

void Keychain::setInstance(Keychain* keychain)
{
    replacement = keychain;
}

std::optional<QString> SecretServiceKeychain::findPassword(const QString& service, const QString& account)
{
    QKeychain::ReadPasswordJob job(service);
    if (runToCompletion(job, account) != QKeychain::NoError)
        return std::nullopt;
    return job.textData();
}

bool SecretServiceKeychain::addPassword(const QString& service, const QString& account, const QString& password)
{
    QKeychain::WritePasswordJob job(service);
    job.setTextData(password);
    return runToCompletion(job, account) == QKeychain::NoError;
}

bool SecretServiceKeychain::deletePassword(const QString& service, const QString& account)
{
    // The service answers success for an item that is not there; tell the two apart.
    if (!findPassword(service, account))
        return false;
    QKeychain::DeletePasswordJob job(service);
    return runToCompletion(job, account) == QKeychain::NoError;
}
