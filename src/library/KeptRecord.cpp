#include "library/KeptRecord.h"

#include "framework/AtomicFile.h"
#include "framework/FailureLog.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/KeptFile.h"
#include "framework/RegularFile.h"
#include "library/KeptAside.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <optional>

namespace {

// Where the string whose opening quote is at `at` ends; -1 when the bytes end first.
qsizetype closingQuote(const QByteArray& bytes, qsizetype at)
{
    for (qsizetype i = at + 1; i < bytes.size(); ++i) {
        if (bytes[i] == '\\')
            ++i;
        else if (bytes[i] == '"')
            return i;
    }
    return -1;
}

// The text of a whole JSON string, quotes included; none when it is no valid string.
// Most accounts hold no escape, and are taken as they stand.
std::optional<QString> stringOf(QByteArrayView literal)
{
    const QByteArrayView inner = literal.sliced(1, literal.size() - 2);
    if (std::any_of(inner.begin(), inner.end(), [](char c) { return uchar(c) < 0x20; }))
        return std::nullopt; // a control character stands in a JSON string only escaped
    if (!inner.contains('\\')) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(inner);
        return utf8.hasError() ? std::nullopt : std::optional(text);
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson('[' + literal.toByteArray() + ']', &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document.array().first().toString();
}

// What a link standing in the record's place leads to, as far as a record is read.
QByteArray readThroughLink(const QString& path)
{
    if (FileCalls::kindOf(path) != FileCalls::Kind::Link)
        return {};
    RegularFile target(path, RegularFile::Links::Follow);
    return target.readAt(0, KeptRecord::largest).value_or(QByteArray());
}

QString overLargest(const QString& path)
{
    return QStringLiteral("%1 is larger than %2 bytes").arg(FileName::shown(path)).arg(KeptRecord::largest);
}

} // namespace

KeptRecord::KeptRecord(const QString& listFolder, const QString& name)
    : m_listFolder(listFolder), m_path(FileCalls::folderOf(listFolder) + u'/' + name)
{
}

KeptRecord::Reading KeptRecord::read(const std::function<bool(const QByteArray& bytes)>& decodes) const
{
    RegularFile file(KeptFile::pathOf(m_path), RegularFile::Links::Refuse);
    if (file.isMissing())
        return {};
    if (file.failedForNow())
        return {Reading::NotNow, {}, file.lastError()};
    if (!file.isOpen())
        return {Reading::Damaged, readThroughLink(m_path), file.lastError()};
    // As the file was opened, and no further: one that grows meanwhile is read as it was.
    std::optional<QByteArray> bytes = file.readAt(0, largest);
    if (!bytes)
        return {file.failedForNow() ? Reading::NotNow : Reading::Damaged, {}, file.lastError()};
    if (file.size() > largest)
        return {Reading::Damaged, std::move(*bytes), overLargest(m_path)};
    if (!decodes(*bytes))
        return {Reading::Damaged, std::move(*bytes), QStringLiteral("%1 does not decode").arg(FileName::shown(m_path))};
    return {Reading::Whole, std::move(*bytes), {}};
}

QStringList KeptRecord::salvage(const QByteArray& bytes)
{
    QStringList accounts;
    QSet<QString> met;
    QByteArray within; // the brackets and braces the bytes are inside at each point
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (c == '[' || c == '{') {
            within.append(c);
        } else if (c == ']' || c == '}') {
            if (!within.isEmpty())
                within.chop(1);
        } else if (c == '"') {
            const qsizetype end = closingQuote(bytes, at);
            if (end < 0)
                break;
            const std::optional<QString> text = within.endsWith('[') ? stringOf(bytes.sliced(at, end + 1 - at))
                                                                     : std::nullopt;
            if (text && !text->isEmpty() && !met.contains(*text)) {
                met.insert(*text);
                accounts.append(*text);
            }
            at = end;
        }
    }
    return accounts;
}

std::optional<QStringList> KeptRecord::replaceDamaged(QStringList accounts, const Encode& encode) const
{
    const qsizetype read = accounts.size();
    QByteArray replacement = encode(accounts);
    while (replacement.size() > largest && !accounts.isEmpty()) {
        accounts.removeLast();
        replacement = encode(accounts);
    }
    QString why;
    if (replacement.size() > largest)
        why = QStringLiteral("a record anew would be larger than %1 bytes").arg(largest);
    else if (!KeptAside(m_listFolder).linkFromProgramFolder(FileCalls::nameOf(m_path)))
        why = QStringLiteral("it cannot be kept aside");
    // Whatever stood in the record's place, a link included, now has its second name:
    // the record anew is a file of the program's own.
    else if (!AtomicFile::write(m_path, replacement, &why))
        why = QStringLiteral("it cannot be written anew: %1").arg(why);
    if (!why.isEmpty()) {
        qWarning("%s is left as it is: %s", qUtf8Printable(FileName::shown(m_path)), qUtf8Printable(why));
        return std::nullopt;
    }
    if (accounts.size() < read)
        qWarning("%s holds %lld accounts fewer than were read from it: they are in the one kept aside alone",
                 qUtf8Printable(FileName::shown(m_path)), qlonglong(read - accounts.size()));
    return accounts;
}

bool KeptRecord::write(const QByteArray& bytes, QString* error) const
{
    if (bytes.size() > largest)
        return FailureLog::fail(error,
                                QStringLiteral(
                                    "%1 is not written: it would be larger than %2 bytes, more than a read takes")
                                    .arg(FileName::shown(m_path))
                                    .arg(largest));
    return KeptFile::write(m_path, bytes, error);
}
