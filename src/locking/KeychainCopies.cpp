#include "locking/KeychainCopies.h"

#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/KeptFile.h"
#include "framework/RegularFile.h"
#include "library/KeptAside.h"
#include "locking/PasswordRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <mutex>
#include <optional>

namespace {

// Thousands of accounts, each some twenty bytes.
constexpr qint64 largestRecord = 1 << 20;
// A record begun anew after one was lost counts every account made until a day later as
// one that may have a copy: accounts are counted up past the ones taken, so one the lost
// record held may bear a later second than the clock's.
constexpr qint64 afterALoss = 24 * 60 * 60;
const QString sinceKey = QStringLiteral("since");
const QString accountsKey = QStringLiteral("accounts");

// The record is read, changed and written whole by one caller at a time.
std::mutex recordMutex;

// From `since` on (seconds since 1904, as accounts are made), every account that may
// have a copy is among `accounts`.
struct Record {
    qint64 since = 0;
    QStringList accounts;
};

std::optional<Record> decode(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject object = document.object();
    const qint64 since = object.value(sinceKey).toInteger(-1);
    if (error.error != QJsonParseError::NoError || !document.isObject() || since < 0
        || !object.value(accountsKey).isArray())
        return std::nullopt;
    Record record{since, {}};
    for (const QJsonValue& value : object.value(accountsKey).toArray()) {
        if (!value.isString() || value.toString().isEmpty())
            return std::nullopt;
        record.accounts.append(value.toString());
    }
    return record;
}

QByteArray encode(const Record& record)
{
    return QJsonDocument(
               QJsonObject{{sinceKey, record.since}, {accountsKey, QJsonArray::fromStringList(record.accounts)}})
        .toJson();
}

// The record on disk. With none to go by, every account may have a copy. One that
// cannot be read is kept aside and a new one begun; while it cannot be kept aside, or
// the system has no room to read it, it stands in the way of a new one.
struct Loaded {
    std::optional<Record> record;
    bool inTheWay = false;
};

Loaded load(const QString& listFolder)
{
    const QString path = KeychainCopies::recordPath(listFolder);
    RegularFile file(KeptFile::pathOf(path), RegularFile::Links::Refuse);
    if (file.isMissing())
        return {};
    QString fault;
    if (const std::optional<QByteArray> bytes = file.readAll(largestRecord)) {
        if (std::optional<Record> record = decode(*bytes))
            return {std::move(record)};
        fault = QStringLiteral("%1 does not decode").arg(FileName::shown(path));
    } else if (file.failedForNow()) {
        qWarning("%s; it is left as it is, and every account counts as one that may have a keychain copy this time",
                 qUtf8Printable(file.lastError()));
        return {std::nullopt, true};
    } else {
        fault = file.lastError();
    }
    qWarning("%s; it is kept aside, and every account made until a day from now counts as one that may have a "
             "keychain copy",
             qUtf8Printable(fault));
    if (KeptAside(listFolder).keepFromProgramFolder(FileCalls::nameOf(path))) {
        const Record anew{PasswordRules::secondsSince1904Now() + afterALoss, {}};
        return {KeptFile::write(path, encode(anew)) ? std::optional<Record>(anew) : std::nullopt};
    }
    qWarning("%s is left as it is, and every account counts as one that may have a keychain copy while it is",
             qUtf8Printable(FileName::shown(path)));
    return {std::nullopt, true};
}

// When the account was made, for one made from the clock.
std::optional<qint64> madeAt(const QString& account)
{
    constexpr qsizetype longestNumber = 18;
    const bool digits = !account.isEmpty() && account.size() <= longestNumber
                     && std::all_of(account.begin(), account.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return digits ? std::optional<qint64>(account.toLongLong()) : std::nullopt;
}

bool mayHaveCopy(const Loaded& loaded, const QString& account)
{
    if (!loaded.record)
        return true;
    const std::optional<qint64> made = madeAt(account);
    return !made || *made < loaded.record->since || loaded.record->accounts.contains(account);
}

} // namespace

QString KeychainCopies::recordPath(const QString& listFolder)
{
    return FileCalls::folderOf(listFolder) + QStringLiteral("/SV Keychain Copies");
}

void KeychainCopies::begin(const QString& listFolder)
{
    const std::lock_guard<std::mutex> lock(recordMutex);
    const Loaded loaded = load(listFolder);
    if (!loaded.record && !loaded.inTheWay)
        KeptFile::write(recordPath(listFolder), encode({PasswordRules::secondsSince1904Now(), {}}));
}

bool KeychainCopies::mayHaveCopy(const QString& listFolder, const QString& account)
{
    const std::lock_guard<std::mutex> lock(recordMutex);
    return ::mayHaveCopy(load(listFolder), account);
}

bool KeychainCopies::note(const QString& listFolder, const QString& account, QString* error)
{
    const std::lock_guard<std::mutex> lock(recordMutex);
    Loaded loaded = load(listFolder);
    if (::mayHaveCopy(loaded, account))
        return true;
    loaded.record->accounts.append(account);
    return KeptFile::write(recordPath(listFolder), encode(*loaded.record), error);
}

void KeychainCopies::forget(const QString& listFolder, const QString& account)
{
    const std::lock_guard<std::mutex> lock(recordMutex);
    Loaded loaded = load(listFolder);
    if (loaded.record && loaded.record->accounts.removeAll(account) > 0)
        KeptFile::write(recordPath(listFolder), encode(*loaded.record));
}
