#pragma once

#include <QString>

// The password record of a library: the text kept in resource ShvK 1500 of its
// entry (and in cell 3 of its row), which the companion programs read too.
//
// Version "02" is "02" followed by a salted, slow hash of the password (Argon2id
// in libsodium's string form, under 199 bytes for any password). Version "01" is
// the older reversible form: "01", two decimal digits giving the character code of
// the layer count, then the password Base64-encoded that many times. "01" records
// are still accepted; new ones are always "02".
//
// A record that is empty, of another version, truncated or damaged keeps its
// library locked: no typed text matches it.
namespace PasswordRecord {

// A new "02" record of the password.
QString make(const QString& password);

// Whether the typed text is the record's password, exactly and case-sensitively.
// An empty typed text never matches.
bool verifyPassword(const QString& record, const QString& typed);

// The plain password of an "01" record; "" for every other record, and for an
// "01" record that does not decode.
QString decodeVersion1(const QString& record);

bool isVersion1(const QString& record);

// Whether two secrets are equal, in a time that does not depend on where they differ.
bool sameSecret(const QString& a, const QString& b);

// The longest record the companions can read (they copy it into 200 bytes with a
// terminating zero).
constexpr int maximumLength = 199;

} // namespace PasswordRecord
