#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

// What the program may know of library passwords without keeping them: for every
// record whose password was typed (or set) during this run, a keyed fingerprint of
// that password. The key is made fresh for each run and held in guarded memory,
// and nothing here is ever written anywhere. "01" records need no memory: their
// password is read from the record itself.
//
// Two records share a password when both have a fingerprint and the fingerprints
// are equal; a record whose password is unknown shares it with no other record.
class PasswordFingerprints {
public:
    static PasswordFingerprints& instance();

    // The password is known to open the record.
    void remember(const QString& record, const QString& password);
    std::optional<QByteArray> fingerprintOf(const QString& record) const;
    bool sharePassword(const QString& record1, const QString& record2) const;
    // The fingerprint a password would have, to compare with fingerprintOf.
    QByteArray fingerprint(const QString& password) const;

    PasswordFingerprints(const PasswordFingerprints&) = delete;
    PasswordFingerprints& operator=(const PasswordFingerprints&) = delete;

private:
    PasswordFingerprints();
    ~PasswordFingerprints();

    unsigned char* m_key; // crypto_generichash_KEYBYTES, in sodium_malloc memory
    QHash<QString, QByteArray> m_known;
};
