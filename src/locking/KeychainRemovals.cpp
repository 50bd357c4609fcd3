#include "locking/KeychainRemovals.h"

#include "framework/AtomicFile.h"
#include "framework/FailureLog.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/RegularFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <mutex>

namespace {

constexpr qint64 largestRecord = 1 << 20;

// The record is read, changed and written whole by one caller at a time.
std::mutex recordMutex;

QStringList read(const QString& path)
{
    const std::optional<QByteArray> bytes = RegularFile::read(path, largestRecord, RegularFile::Links::Refuse);
    if (!bytes)
        return {};
    QStringList accounts;
    for (const QJsonValue& account : QJsonDocument::fromJson(*bytes).array()) {
        if (!account.toString().isEmpty())
            accounts.append(account.toString());
    }
    return accounts;
}

bool write(const QString& path, const QStringList& accounts)
{
    if (accounts.isEmpty())
        return FileCalls::unlink(path) || FileCalls::kindOf(path) == FileCalls::Kind::Missing
            || FailureLog::fail(
                   nullptr, QStringLiteral("%1 cannot be removed: %2").arg(FileName::shown(path), qt_error_string()));
    return AtomicFile::write(path, QJsonDocument(QJsonArray::fromStringList(accounts)).toJson());
}

} // namespace

QString KeychainRemovals::recordPath(const QString& listFolder)
{
    return FileCalls::folderOf(listFolder) + QStringLiteral("/SV Keychain Removals");
}

QStringList KeychainRemovals::accounts(const QString& listFolder)
{
    const std::lock_guard<std::mutex> lock(recordMutex);
    return read(recordPath(listFolder));
}

bool KeychainRemovals::keep(const QString& listFolder, const QString& account)
{
    const std::lock_guard<std::mutex> lock(recordMutex);
    const QString path = recordPath(listFolder);
    QStringList accounts = read(path);
    if (accounts.contains(account))
        return true;
    accounts.append(account);
    return write(path, accounts);
}

bool KeychainRemovals::drop(const QString& listFolder, const QString& account)
{
    const std::lock_guard<std::mutex> lock(recordMutex);
    const QString path = recordPath(listFolder);
    QStringList accounts = read(path);
    if (accounts.removeAll(account) == 0)
        return true;
    return write(path, accounts);
}
