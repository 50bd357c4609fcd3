#include "locking/KeychainCopies.h"

#include "framework/FileName.h"
#include "library/KeptRecord.h"
#include "locking/PasswordRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <mutex>
#include <optional>

namespace {

const QString recordName = QStringLiteral("SV Keychain Copies");
// A record begun where there was none counts every account made until a day later as
// one that may have a copy: accounts are counted up past the ones taken, so one an
// earlier record held may bear a later second than the clock's.
constexpr qint64 margin = 24 * 60 * 60;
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
        .toJson(QJsonDocument::Compact);
}

// A record begun now.
Record begun()
{
    return {PasswordRules::secondsSince1904Now() + margin, {}};
}

// The record on disk. With none to go by, every account may have a copy. One that
// cannot be read is set aside and a new one begun with the accounts read from it;
// while it cannot be set aside, or the system has no room to read it, it stands in the
// way of a new one.
struct Loaded {
    std::optional<Record> record;
    bool inTheWay = false;
};

Loaded load(const KeptRecord& file)
{
    std::optional<Record> record;
    const KeptRecord::Reading reading = file.read([&record](const QByteArray& bytes) {
        record = decode(bytes);
        return record.has_value();
    });
    if (record || reading.kind == KeptRecord::Reading::Missing)
        return {std::move(record)};
    if (reading.kind == KeptRecord::Reading::NotNow) {
        qWarning("%s; it is left as it is, and every account counts as one that may have a keychain copy this time",
                 qUtf8Printable(reading.fault));
        return {std::nullopt, true};
    }
    qWarning("%s; it is kept aside, and every account made until a day from now counts as one that may have a "
             "keychain copy",
             qUtf8Printable(reading.fault));
    const qint64 since = begun().since;
    const std::optional<QStringList> kept = file.replaceDamaged(KeptRecord::salvage(reading.bytes),
                                                                [since](const QStringList& accounts) {
                                                                    return encode({since, accounts});
                                                                });
    if (kept)
        return {Record{since, *kept}};
    qWarning("%s is left as it is, and every account counts as one that may have a keychain copy while it is",
             qUtf8Printable(FileName::shown(file.path())));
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

// Whether the account may have a copy as far as the record tells: it answers only for
// accounts made from the clock since it was begun.
bool mayHaveCopy(const Loaded& loaded, const QString& account)
{
    if (!loaded.record)
        return true;
    const std::optional<qint64> made = madeAt(account);
    return !made || *made < loaded.record->since || loaded.record->accounts.contains(account);
}

// An account dated past the clock's now, further than counting up past the accounts
// taken goes, was made while the clock ran ahead, or the clock is behind now: the
// record, begun by that clock, cannot say it has no copy.
bool isFromTheFuture(const QString& account)
{
    const std::optional<qint64> made = madeAt(account);
    return made && *made > PasswordRules::secondsSince1904Now() + margin;
}

} // namespace

QString KeychainCopies::recordPath(const QString& listFolder)
{
    return KeptRecord(listFolder, recordName).path();
}

void KeychainCopies::begin(const QString& listFolder)
{
    const std::lock_guard<std::mutex> lock(recordMutex);
    const KeptRecord file(listFolder, recordName);
    const Loaded loaded = load(file);
    if (!loaded.record && !loaded.inTheWay)
        file.write(encode(begun()));
}

// One dated in the future is noted as well: it still may have a copy once the clock has
// passed its date.
bool KeychainCopies::mayHaveCopy(const QString& listFolder, const QString& account)
{
    const std::lock_guard<std::mutex> lock(recordMutex);
    const KeptRecord file(listFolder, recordName);
    Loaded loaded = load(file);
    if (::mayHaveCopy(loaded, account))
        return true;
    if (!isFromTheFuture(account))
        return false;
    qWarning("The keychain account %s is dated after the clock's now: it is noted as one that may have a keychain "
             "copy",
             qUtf8Printable(account));
    loaded.record->accounts.append(account);
    file.write(encode(*loaded.record));
    return true;
}

bool KeychainCopies::note(const QString& listFolder, const QString& account, QString* error)
{
    const std::lock_guard<std::mutex> lock(recordMutex);
    const KeptRecord file(listFolder, recordName);
    Loaded loaded = load(file);
    if (::mayHaveCopy(loaded, account))
        return true;
    loaded.record->accounts.append(account);
    return file.write(encode(*loaded.record), error);
}

void KeychainCopies::forget(const QString& listFolder, const QString& account)
{
    const std::lock_guard<std::mutex> lock(recordMutex);
    const KeptRecord file(listFolder, recordName);
    Loaded loaded = load(file);
    if (loaded.record && loaded.record->accounts.removeAll(account) > 0)
        file.write(encode(*loaded.record));
}
