#include "locking/PasswordRecord.h"

#include "locking/SodiumInit_p.h"

#include <QByteArray>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <optional>

namespace {

const QLatin1String version1("01");
const QLatin1String version2("02");

// Argon2id with 19 MiB and two passes (the usual recommended minimum for
// passwords): some 20-40 ms for one check on a desktop machine, slow for a
// guesser, quick enough for the sheets and for unlocking all sharing a password.
constexpr unsigned long long hashOpsLimit = 2;
constexpr size_t hashMemLimit = 19u * 1024 * 1024;

// A hash names its own cost, and libsodium pays whatever it names: a record asking
// for billions of passes would hold a check, and every unlock waiting on it, for
// good. Only hashes of the kind written above are checked, up to this ceiling.
constexpr qulonglong maxMemoryKiB = 64 * 1024;
constexpr qulonglong maxPasses = 4;

// The plain text handed to libsodium, wiped when it goes.
class SecretBytes {
public:
    explicit SecretBytes(const QString& text) : m_bytes(text.toUtf8()) {}
    ~SecretBytes() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    const char* data() const { return m_bytes.constData(); }
    unsigned long long size() const { return (unsigned long long)m_bytes.size(); }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// One strict Base64 layer: the RFC 4648 alphabet, "=" padding only at the end, a
// length that is a multiple of four, nothing else.
bool decodeLayer(QByteArray& layer)
{
    static const QRegularExpression form(QStringLiteral("^(?:[A-Za-z0-9+/]{4})*"
                                                        "(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$"));
    if (!form.match(QString::fromLatin1(layer)).hasMatch())
        return false;
    const auto decoded = QByteArray::fromBase64Encoding(layer, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    sodium_memzero(layer.data(), size_t(layer.size()));
    layer = *decoded;
    return true;
}

// Characters 3 and 4 name the layer digit by its character code: "49" to "57" are
// 1 to 9 layers; "48" and the code of a letter mean no layer at all.
std::optional<int> layerCount(const QString& record)
{
    bool isNumber = false;
    const QString code = record.mid(2, 2);
    const int c = code.toInt(&isNumber);
    if (code.size() != 2 || !isNumber || !code.at(0).isDigit() || !code.at(1).isDigit())
        return std::nullopt;
    if (c >= '1' && c <= '9')
        return c - '0';
    if (c == '0' || QChar(c).isLetter())
        return 0;
    return std::nullopt;
}

std::optional<QByteArray> decodeLayers(const QString& record)
{
    const std::optional<int> layers = layerCount(record);
    if (!layers)
        return std::nullopt;
    // Non-ASCII text is no Base64 layer: toLatin1 turns it into "?", which no layer passes.
    QByteArray text = *layers == 0 ? record.mid(4).toUtf8() : record.mid(4).toLatin1();
    for (int i = 0; i < *layers; ++i) {
        if (!decodeLayer(text)) {
            sodium_memzero(text.data(), size_t(text.size()));
            return std::nullopt;
        }
    }
    return text;
}

QByteArray digestOf(const QByteArray& bytes)
{
    QByteArray digest(crypto_generichash_BYTES, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(digest.data()), size_t(digest.size()),
                       reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()), nullptr, 0);
    return digest;
}

// Compares through fixed-size digests, so that the time taken tells nothing of
// where the texts differ or how long the stored one is.
bool sameSecret(const QByteArray& a, const QByteArray& b)
{
    const QByteArray da = digestOf(a), db = digestOf(b);
    return sodium_memcmp(da.constData(), db.constData(), size_t(da.size())) == 0;
}

// Argon2id of version 19 on one lane, its memory (KiB) and passes within the ceiling.
bool isCheckableHash(const QString& hash)
{
    static const QRegularExpression form(QStringLiteral("^\\$argon2id\\$v=19\\$m=([0-9]{1,10}),t=([0-9]{1,10}),p=1"
                                                        "\\$[A-Za-z0-9+/]+\\$[A-Za-z0-9+/]+$"));
    const QRegularExpressionMatch parts = form.match(hash);
    return parts.hasMatch() && parts.captured(1).toULongLong() <= maxMemoryKiB
        && parts.captured(2).toULongLong() <= maxPasses;
}

// Says once per record that it cannot be read, and nothing of what it holds.
void reportUnreadable(const QString& record)
{
    static QMutex mutex;
    static QSet<QByteArray> reported;
    const QByteArray print = digestOf(record.toUtf8());
    const QMutexLocker lock(&mutex);
    if (!reported.contains(print)) {
        reported.insert(print);
        qWarning("A library's password record could not be read; no password opens it.");
    }
}

bool verifyVersion2(const QString& record, const SecretBytes& typed)
{
    const QString hash = record.mid(2);
    if (hash.size() >= int(crypto_pwhash_STRBYTES) || !isCheckableHash(hash)) {
        reportUnreadable(record);
        return false;
    }
    return crypto_pwhash_str_verify(hash.toLatin1().constData(), typed.data(), typed.size()) == 0;
}

bool verifyVersion1(const QString& record, const SecretBytes& typed)
{
    std::optional<QByteArray> plain = decodeLayers(record);
    if (!plain || plain->isEmpty())
        return false;
    const bool same = sameSecret(*plain, typed.bytes());
    sodium_memzero(plain->data(), size_t(plain->size()));
    return same;
}

} // namespace

QString PasswordRecord::make(const QString& password)
{
    ensureSodium();
    const SecretBytes plain(password);
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, plain.data(), plain.size(), hashOpsLimit, hashMemLimit,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        qFatal("out of memory while hashing a password");
    return version2 + QString::fromLatin1(hash);
}

bool PasswordRecord::verifyPassword(const QString& record, const QString& typed)
{
    if (typed.isEmpty())
        return false;
    ensureSodium();
    const SecretBytes plain(typed);
    if (record.startsWith(version2))
        return verifyVersion2(record, plain);
    if (record.startsWith(version1))
        return verifyVersion1(record, plain);
    return false;
}

QString PasswordRecord::decodeVersion1(const QString& record)
{
    if (!isVersion1(record))
        return {};
    ensureSodium();
    std::optional<QByteArray> plain = decodeLayers(record);
    if (!plain)
        return {};
    const QString text = QString::fromUtf8(*plain);
    sodium_memzero(plain->data(), size_t(plain->size()));
    return text;
}

bool PasswordRecord::isVersion1(const QString& record)
{
    return record.startsWith(version1);
}

bool PasswordRecord::sameSecret(const QString& a, const QString& b)
{
    ensureSodium();
    const SecretBytes first(a), second(b);
    return ::sameSecret(first.bytes(), second.bytes());
}
