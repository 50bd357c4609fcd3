#include "locking/KeychainRemovals.h"

#include "framework/FailureLog.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/KeptFile.h"
#include "framework/RegularFile.h"
#include "library/KeptAside.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <mutex>

namespace {

using FailureLog::fail;

// Thousands of accounts, each some twenty bytes.
constexpr qint64 largestRecord = 1 << 20;
// How many shorter readings of a record spoilt part way are tried, each ending at an
// earlier comma: one is enough for a record cut short in an account.
constexpr int salvageTries = 8;
// The record is a JSON array of the accounts; an older program reads it so. The reason
// last told of is an object before them, which an older program passes over.
const QString toldKey = QStringLiteral("told");

// The record is read, changed and written whole by one caller at a time.
std::mutex recordMutex;

struct Record {
    QStringList accounts;
    QString told; // the reason of a failed removal last logged
};

struct Decoded {
    Record record;
    bool whole = false;
};

Decoded decodeArray(const QJsonArray& array)
{
    Decoded decoded{{}, true};
    for (const QJsonValue& value : array) {
        if (value.isObject() && value.toObject().value(toldKey).isString())
            decoded.record.told = value.toObject().value(toldKey).toString();
        else if (value.isString() && !value.toString().isEmpty())
            decoded.record.accounts.append(value.toString());
        else
            decoded.whole = false;
    }
    decoded.record.accounts.removeDuplicates();
    return decoded;
}

// What the bytes say; a record cut short or spoilt part way gives the accounts before
// the fault.
Decoded decode(const QByteArray& bytes)
{
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError && document.isArray())
        return decodeArray(document.array());
    // Bytes after a whole array, then shorter and shorter arrays.
    if (error.error != QJsonParseError::NoError)
        document = QJsonDocument::fromJson(bytes.left(error.offset), &error);
    qsizetype end = bytes.size();
    for (int tries = 0; error.error != QJsonParseError::NoError && tries < salvageTries; ++tries) {
        end = bytes.lastIndexOf(',', std::min<qsizetype>(end, error.offset) - 1);
        if (end <= 0)
            break;
        document = QJsonDocument::fromJson(bytes.left(end) + ']', &error);
    }
    return {decodeArray(document.array()).record, false};
}

QByteArray encode(const Record& record)
{
    QJsonArray array;
    if (!record.told.isEmpty())
        array.append(QJsonObject{{toldKey, record.told}});
    for (const QString& account : record.accounts)
        array.append(account);
    return QJsonDocument(array).toJson();
}

// What a record holds, and why it is not read whole ("" when it is, or is not there).
struct Reading {
    Record record;
    QString fault;
    bool forNow = false; // the system had no room to read it: no fault of the file
};

// The accounts the file a link leads to holds; the link itself is what is kept aside.
Record readThroughLink(const QString& path)
{
    RegularFile target(path, RegularFile::Links::Follow);
    const std::optional<QByteArray> bytes = target.readAt(0, largestRecord);
    return bytes ? decode(*bytes).record : Record{};
}

Reading readRecord(const QString& path)
{
    RegularFile file(KeptFile::pathOf(path), RegularFile::Links::Refuse);
    if (file.isMissing())
        return {};
    if (file.failedForNow())
        return {{}, file.lastError(), true};
    if (!file.isOpen()) {
        const bool link = FileCalls::kindOf(path) == FileCalls::Kind::Link;
        return {link ? readThroughLink(path) : Record{}, file.lastError()};
    }
    const std::optional<QByteArray> bytes = file.readAt(0, largestRecord);
    if (!bytes)
        return {{}, file.lastError(), file.failedForNow()};
    const Decoded decoded = decode(*bytes);
    if (file.size() > largestRecord)
        return {decoded.record,
                QStringLiteral("%1 is larger than %2 bytes").arg(FileName::shown(path)).arg(largestRecord)};
    if (!decoded.whole)
        return {decoded.record, QStringLiteral("%1 does not decode").arg(FileName::shown(path))};
    return {decoded.record, {}};
}

bool write(const QString& path, const Record& record, QString* error)
{
    // A link is kept, or told and replaced, as any kept file's write does.
    if (record.accounts.isEmpty() && FileCalls::kindOf(path) != FileCalls::Kind::Link)
        return FileCalls::unlink(path) || FileCalls::kindOf(path) == FileCalls::Kind::Missing
            || fail(error, QStringLiteral("%1 cannot be removed: %2").arg(FileName::shown(path), qt_error_string()));
    return KeptFile::write(path, encode(record), error);
}

QString unkept(const QString& path)
{
    return QStringLiteral("%1 cannot be read, nor kept aside").arg(FileName::shown(path));
}

// The record as it is on disk. One that cannot be read whole is kept aside and what
// could be read of it written anew; `unwritable` says why it is not written while it
// stands in the way, or while the system has no room to read it.
struct Loaded {
    Record record;
    QString unwritable;
};

Loaded load(const QString& listFolder)
{
    const QString path = KeychainRemovals::recordPath(listFolder);
    Reading reading = readRecord(path);
    if (reading.fault.isEmpty())
        return {reading.record};
    if (reading.forNow) {
        qWarning("%s; it is left as it is, and no removal is kept in it this time", qUtf8Printable(reading.fault));
        return {{}, QStringLiteral("%1 could not be read this time").arg(FileName::shown(path))};
    }
    qWarning("%s; it is kept aside, and the %lld accounts read from it are kept for removal",
             qUtf8Printable(reading.fault), qlonglong(reading.record.accounts.size()));
    if (!KeptAside(listFolder).keepFromProgramFolder(FileCalls::nameOf(path))) {
        qWarning("%s is left as it is, and no removal is kept in it", qUtf8Printable(FileName::shown(path)));
        return {reading.record, unkept(path)};
    }
    return {reading.record, write(path, reading.record, nullptr) ? QString() : unkept(path)};
}

} // namespace

QString KeychainRemovals::recordPath(const QString& listFolder)
{
    return FileCalls::folderOf(listFolder) + QStringLiteral("/SV Keychain Removals");
}

QStringList KeychainRemovals::accounts(const QString& listFolder)
{
    const std::lock_guard<std::mutex> lock(recordMutex);
    return load(listFolder).record.accounts;
}

bool KeychainRemovals::keep(const QString& listFolder, const QString& account, QString* error)
{
    const std::lock_guard<std::mutex> lock(recordMutex);
    Loaded loaded = load(listFolder);
    if (loaded.record.accounts.contains(account))
        return true;
    if (!loaded.unwritable.isEmpty())
        return fail(error, loaded.unwritable);
    loaded.record.accounts.append(account);
    return write(recordPath(listFolder), loaded.record, error);
}

bool KeychainRemovals::drop(const QString& listFolder, const QString& account)
{
    const std::lock_guard<std::mutex> lock(recordMutex);
    Loaded loaded = load(listFolder);
    if (loaded.record.accounts.removeAll(account) == 0)
        return true;
    return loaded.unwritable.isEmpty() ? write(recordPath(listFolder), loaded.record, nullptr)
                                       : fail(nullptr, loaded.unwritable);
}

bool KeychainRemovals::isNewFailure(const QString& listFolder, const QString& why)
{
    const std::lock_guard<std::mutex> lock(recordMutex);
    Loaded loaded = load(listFolder);
    if (loaded.record.told == why)
        return false;
    loaded.record.told = why;
    if (loaded.unwritable.isEmpty() && !loaded.record.accounts.isEmpty())
        write(recordPath(listFolder), loaded.record, nullptr);
    return true;
}
