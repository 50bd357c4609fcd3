/*
 * Holds one key per run, made at first use, and a map from record text to the keyed hash of the
 * password known to open it. fingerprintOf answers from the map, or for an "01" record hashes the
 * password decoded from the record itself. sharePassword compares two such answers in constant
 * time.
 */
#include "locking/PasswordFingerprints.h"

#include "locking/PasswordRecord.h"
#include "locking/SodiumInit_p.h"

PasswordFingerprints& PasswordFingerprints::instance()
{
    static PasswordFingerprints fingerprints;
    return fingerprints;
}

PasswordFingerprints::PasswordFingerprints()
{
    ensureSodium();
    // The key sits in sodium_malloc memory and is made read-only once generated; the destructor
    // hands it back to sodium_free.
    m_key = static_cast<unsigned char*>(sodium_malloc(crypto_generichash_KEYBYTES));
    if (!m_key)
        qFatal("out of memory for the password fingerprint key");
    crypto_generichash_keygen(m_key);
    sodium_mprotect_readonly(m_key);
}

PasswordFingerprints::~PasswordFingerprints()
{
    sodium_free(m_key);
}

QByteArray PasswordFingerprints::fingerprint(const QString& password) const
{
    QByteArray plain = password.toUtf8();
    QByteArray print(crypto_generichash_BYTES, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(print.data()), size_t(print.size()),
                       reinterpret_cast<const unsigned char*>(plain.constData()), size_t(plain.size()), m_key,
                       crypto_generichash_KEYBYTES);
    // Only the hash leaves: the UTF-8 copy of the password is wiped before returning.
    sodium_memzero(plain.data(), size_t(plain.size()));
    return print;
}

void PasswordFingerprints::remember(const QString& record, const QString& password)
{
    // An empty record or password is never stored, so such records get no fingerprint from the
    // map.
    if (!record.isEmpty() && !password.isEmpty())
        m_known.insert(record, fingerprint(password));
}

std::optional<QByteArray> PasswordFingerprints::fingerprintOf(const QString& record) const
{
    if (const auto it = m_known.constFind(record); it != m_known.cend())
        return *it;
    QString plain = PasswordRecord::decodeVersion1(record);
    if (plain.isEmpty())
        return std::nullopt;
    const QByteArray print = fingerprint(plain);
    plain.fill(QChar(0));
    return print;
}

bool PasswordFingerprints::sharePassword(const QString& record1, const QString& record2) const
{
    // Equal texts share without any hashing, except two empty records, which share nothing.
    if (record1 == record2)
        return !record1.isEmpty();
    const auto a = fingerprintOf(record1), b = fingerprintOf(record2);
    return a && b && sodium_memcmp(a->constData(), b->constData(), size_t(a->size())) == 0;
}
