#include "locking/KeychainRemovals.h"

#include "framework/FailureLog.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "library/KeptRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <mutex>
#include <optional>

namespace {

using FailureLog::fail;

const QString recordName = QStringLiteral("SV Keychain Removals");
// The record is a JSON array of the accounts; an older program reads it so. The reason
// last told of is an object before them, which an older program passes over.
const QString toldKey = QStringLiteral("told");

// The record is read, changed and written whole by one caller at a time.
std::mutex recordMutex;

struct Record {
    QStringList accounts;
    QString told; // the reason of a failed removal last logged
};

// What whole bytes say; none when they are not the record's form throughout.
std::optional<Record> decode(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    Record record;
    for (const QJsonValue& value : document.array()) {
        if (value.isObject() && value.toObject().value(toldKey).isString())
            record.told = value.toObject().value(toldKey).toString();
        else if (value.isString() && !value.toString().isEmpty())
            record.accounts.append(value.toString());
        else
            return std::nullopt;
    }
    record.accounts.removeDuplicates();
    return record;
}

QByteArray encode(const Record& record)
{
    QJsonArray array;
    if (!record.told.isEmpty())
        array.append(QJsonObject{{toldKey, record.told}});
    for (const QString& account : record.accounts)
        array.append(account);
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

bool write(const KeptRecord& file, const Record& record, QString* error)
{
    const QString& path = file.path();
    // A link is kept, or told and replaced, as any kept file's write does.
    if (record.accounts.isEmpty() && FileCalls::kindOf(path) != FileCalls::Kind::Link)
        return FileCalls::unlink(path) || FileCalls::kindOf(path) == FileCalls::Kind::Missing
            || fail(error, QStringLiteral("%1 cannot be removed: %2").arg(FileName::shown(path), qt_error_string()));
    return file.write(encode(record), error);
}

// The record as it is on disk. One that cannot be read whole is set aside and the
// accounts read from it written anew; `unwritable` says why it is not written while it
// stands in the way, or while the system has no room to read it.
struct Loaded {
    Record record;
    QString unwritable;
};

Loaded load(const KeptRecord& file)
{
    std::optional<Record> record;
    const KeptRecord::Reading reading = file.read([&record](const QByteArray& bytes) {
        record = decode(bytes);
        return record.has_value();
    });
    if (record || reading.kind == KeptRecord::Reading::Missing)
        return {record.value_or(Record{})};
    if (reading.kind == KeptRecord::Reading::NotNow) {
        qWarning("%s; it is left as it is, and no removal is kept in it this time", qUtf8Printable(reading.fault));
        return {{}, QStringLiteral("%1 could not be read this time").arg(FileName::shown(file.path()))};
    }
    const QStringList salvaged = KeptRecord::salvage(reading.bytes);
    qWarning("%s; it is kept aside, and the %lld accounts read from it are kept for removal",
             qUtf8Printable(reading.fault), qlonglong(salvaged.size()));
    const std::optional<QStringList> kept = file.replaceDamaged(salvaged, [](const QStringList& accounts) {
        return encode({accounts, {}});
    });
    if (!kept)
        return {{salvaged, {}}, QStringLiteral("%1 cannot be read, nor kept aside").arg(FileName::shown(file.path()))};
    return {{*kept, {}}};
}

} // namespace

QString KeychainRemovals::recordPath(const QString& listFolder)
{
    return KeptRecord(listFolder, recordName).path();
}

QStringList KeychainRemovals::accounts(const QString& listFolder)
{
    const std::lock_guard<std::mutex> lock(recordMutex);
    return load(KeptRecord(listFolder, recordName)).record.accounts;
}

bool KeychainRemovals::keep(const QString& listFolder, const QString& account, QString* error)
{
    const std::lock_guard<std::mutex> lock(recordMutex);
    const KeptRecord file(listFolder, recordName);
    Loaded loaded = load(file);
    if (loaded.record.accounts.contains(account))
        return true;
    if (!loaded.unwritable.isEmpty())
        return fail(error, loaded.unwritable);
    loaded.record.accounts.append(account);
    return write(file, loaded.record, error);
}

bool KeychainRemovals::drop(const QString& listFolder, const QString& account)
{
    const std::lock_guard<std::mutex> lock(recordMutex);
    const KeptRecord file(listFolder, recordName);
    Loaded loaded = load(file);
    if (loaded.record.accounts.removeAll(account) == 0)
        return true;
    return loaded.unwritable.isEmpty() ? write(file, loaded.record, nullptr) : fail(nullptr, loaded.unwritable);
}

bool KeychainRemovals::isNewFailure(const QString& listFolder, const QString& why)
{
    const std::lock_guard<std::mutex> lock(recordMutex);
    const KeptRecord file(listFolder, recordName);
    Loaded loaded = load(file);
    if (loaded.record.told == why)
        return false;
    loaded.record.told = why;
    if (loaded.unwritable.isEmpty() && !loaded.record.accounts.isEmpty())
        write(file, loaded.record, nullptr);
    return true;
}
