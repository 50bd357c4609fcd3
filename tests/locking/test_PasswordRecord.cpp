// Password records: reading the reversible "01" form, writing and checking the
// hashed "02" form, and telling which records share a password.
#include "Version1Record.h"
#include "locking/PasswordFingerprints.h"
#include "locking/PasswordMatching.h"
#include "locking/PasswordRecord.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sodium.h>

// The two characters after "01" are read as a character code giving the number of Base64 layers.
// 49, the code of '1', means one layer, 57 ('9') means nine, and 48 ('0') or a letter's code
// leaves the text as it stands. A space's code (32) and non-digits are refused, as are bad,
// unpadded or inner-padded Base64.
TEST(PasswordRecord, ReadsVersion1Records)
{
    const struct {
        const char* what;
        QString record;
        QString decoded; // "" : opens nothing
    } cases[] = {
        {"one layer", "0149YWJjMTIz", "abc123"},
        {"eight layers", version1Record("abc123", 8), "abc123"},
        {"nine layers (57)", version1Record("Secret9", 9), "Secret9"},
        {"layer code 48: the text as it stands", "0148abc123", "abc123"},
        {"a letter's code: the text as it stands", "0165abc123", "abc123"},
        {"four characters only", "0149", ""},
        {"empty", "", ""},
        {"another version", "0349YWJjMTIz", ""},
        {"layer code not digits", "01x9YWJjMTIz", ""},
        {"layer code of a space", "0132YWJjMTIz", ""},
        {"Base64 with a stray character", "0149YWJj*TIz", ""},
        {"Base64 without its padding", "0149YWJjMTIzNA", ""},
        {"padding inside", "0149YW==MTIz", ""},
        {"second layer not Base64", "0150" + QString::fromLatin1(QByteArray("ab!c12").toBase64()), ""},
    };
    // Each case also goes through verifyPassword. Cases that decode to nothing are checked against
    // "abc123", so a malformed record that still opened with that password fails the test.
    for (const auto& c : cases) {
        EXPECT_EQ(PasswordRecord::decodeVersion1(c.record), c.decoded) << c.what;
        const bool opens = !c.decoded.isEmpty();
        EXPECT_EQ(PasswordRecord::verifyPassword(c.record, c.decoded.isEmpty() ? QStringLiteral("abc123") : c.decoded),
                  opens)
            << c.what;
    }
}

TEST(PasswordRecord, ChecksExactlyAndOnlyWithTheRightPassword)
{
    // One hashed record serves every "02" case. Its cut and damaged variants are derived from it,
    // so they carry the same salt and cost but can no longer match.
    const QString hashed = PasswordRecord::make(QStringLiteral("Secret42"));
    const struct {
        const char* what;
        QString record;
        QString typed;
        bool opens;
    } cases[] = {
        {"02, right", hashed, "Secret42", true},
        {"02, wrong case", hashed, "secret42", false},
        {"02, longer", hashed, "Secret421", false},
        {"02, empty typed", hashed, "", false},
        {"02, hash cut short", hashed.left(40), "Secret42", false},
        {"02 and nothing else", "02", "Secret42", false},
        {"02 with a damaged hash", hashed.left(hashed.size() - 3) + "xyz", "Secret42", false},
        {"01, right", version1Record("Secret42", 3), "Secret42", true},
        {"01, wrong case", version1Record("Secret42", 3), "SECRET42", false},
        {"01, empty password", "0149", "", false},
        {"unknown version", "07Secret42", "Secret42", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PasswordRecord::verifyPassword(c.record, c.typed), c.opens) << c.what;
}

namespace {
// Filled by keepWarnings while the cost-ceiling test has it installed as Qt's message handler, and
// cleared by that test before use.
QStringList warnings;

void keepWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Only QtWarningMsg is kept; debug and info output would otherwise inflate the count that the
    // test compares against the refused records.
    if (type == QtWarningMsg)
        warnings << text;
}

// A record of ours with its cost parameters replaced (its hash then fits no password).
QString withCost(const QString& record, const QString& cost)
{
    // The regular expression replaces the Argon2 cost group. The salt and hash are left unchanged,
    // so even a record that passed the ceiling check would open nothing.
    return QString(record).replace(QRegularExpression(QStringLiteral("m=[0-9]+,t=[0-9]+,p=[0-9]+")), cost);
}

// An Argon2id record made at the given cost, as another program might write it.
QString recordAtCost(const char* password, unsigned long long passes, size_t memoryBytes)
{
    // crypto_pwhash_str_alg writes a NUL-terminated string into a crypto_pwhash_STRBYTES buffer
    // and returns 0 on success. The "02" prefix then marks the result as a hashed record.
    char hash[crypto_pwhash_STRBYTES];
    EXPECT_EQ(crypto_pwhash_str_alg(hash, password, strlen(password), passes, memoryBytes,
                                    crypto_pwhash_ALG_ARGON2ID13),
              0);
    return QStringLiteral("02") + QString::fromLatin1(hash);
}
} // namespace

// A record asking for more than the ceiling is refused before any hashing: the
// absurd pass count would otherwise keep the check (and the test) running for good.
TEST(PasswordRecord, RecordsBeyondTheCostCeilingOpenNothingAndAreReportedOnce)
{
    // The ceiling is four passes, 64 MiB and one lane. 64u * 1024 * 1024 bytes is m=65536 in
    // Argon2's KiB, so m=65537 is one KiB over and t=5 is one pass over.
    const QString ours = PasswordRecord::make(QStringLiteral("Secret42"));
    const struct {
        const char* what;
        QString record;
        bool opens;
    } cases[] = {
        {"ours", ours, true},
        {"at the ceiling: 64 MiB, four passes", recordAtCost("Secret42", 4, 64u * 1024 * 1024), true},
        {"absurd passes", withCost(ours, "m=19456,t=4294967295,p=1"), false},
        {"five passes", withCost(ours, "m=19456,t=5,p=1"), false},
        {"memory over 64 MiB", withCost(ours, "m=65537,t=2,p=1"), false},
        {"absurd memory", withCost(ours, "m=4294967295,t=1,p=1"), false},
        {"two lanes", withCost(ours, "m=19456,t=2,p=2"), false},
        {"Argon2i", QString(ours).replace("$argon2id$", "$argon2i$"), false},
        {"another version", QString(ours).replace("$v=19$", "$v=16$"), false},
        {"no version", QString(ours).replace("$v=19", ""), false},
        {"a number too long to read", withCost(ours, "m=19456,t=000000000002,p=1"), false},
        {"cut after the cost", ours.left(ours.indexOf("p=1") + 3), false},
        {"over-long", ours + QString(200, QChar('A')), false},
        {"bytes of no kind", QStringLiteral("02\x01\xff$$$,,=") + QChar(0x263A), false},
    };
    warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler(keepWarnings);
    // Every record is checked twice. A checker that warned on each refusal would then give twice
    // the refused count instead of once per record.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases)
            EXPECT_EQ(PasswordRecord::verifyPassword(c.record, "Secret42"), c.opens) << c.what;
    }
    qInstallMessageHandler(before);

    int refused = 0;
    for (const auto& c : cases) {
        refused += c.opens ? 0 : 1;
        // No warning may quote twelve characters of a record after its "02" prefix, so reports
        // never repeat the stored hash or cost text.
        for (const QString& warning : warnings)
            EXPECT_FALSE(warning.contains(c.record.mid(2, 12))) << c.what << ": " << qPrintable(warning);
    }
    EXPECT_EQ(warnings.size(), refused) << "each refused record is reported once, whatever the number of checks";
}

TEST(PasswordRecord, NewRecordsAreHashedAndFitTheCompanions)
{
    // Thirty characters is the length the new-password field stops at, so this is the longest
    // record make is expected to produce.
    const QString longest(30, QChar('z'));
    const QString record = PasswordRecord::make(longest);
    EXPECT_TRUE(record.startsWith("02$argon2id$")) << qPrintable(record);
    EXPECT_LE(record.toLatin1().size(), PasswordRecord::maximumLength);
    EXPECT_FALSE(record.contains(longest));
    // Two records of the same password differ because each gets a fresh salt.
    EXPECT_NE(PasswordRecord::make(longest), record) << "every record has its own salt";
    EXPECT_TRUE(PasswordRecord::verifyPassword(record, longest));
    EXPECT_EQ(PasswordRecord::decodeVersion1(record), QString()) << "a hashed record gives nothing back";
}

TEST(PasswordRecord, SameSecret)
{
    // The comparison is exact: a case change or one extra character makes a different secret.
    EXPECT_TRUE(PasswordRecord::sameSecret("abc123", "abc123"));
    EXPECT_FALSE(PasswordRecord::sameSecret("abc123", "ABC123"));
    EXPECT_FALSE(PasswordRecord::sameSecret("abc123", "abc1234"));
}

TEST(PasswordFingerprints, RecordsShareAPasswordOnlyWhenItIsKnown)
{
    // The fingerprint store is a process-wide singleton, so passwords remembered here stay known
    // to later tests in the same run.
    PasswordFingerprints& known = PasswordFingerprints::instance();
    const QString typedA1 = PasswordRecord::make("sharedpw1"), typedA2 = PasswordRecord::make("sharedpw1");
    // unknownA has the same password as typedA1 but is never remembered, so the two cannot be
    // matched. A record still shares with itself, and an empty record shares with nothing, not
    // even another empty one.
    const QString unknownA = PasswordRecord::make("sharedpw1");
    const QString typedB = PasswordRecord::make("otherpw22");
    known.remember(typedA1, "sharedpw1");
    known.remember(typedA2, "sharedpw1");
    known.remember(typedB, "otherpw22");
    const struct {
        const char* what;
        QString a, b;
        bool share;
    } cases[] = {
        {"two hashed records typed this run", typedA1, typedA2, true},
        {"a hashed record and an 01 record of the password", typedA1, version1Record("sharedpw1", 2), true},
        {"two 01 records with different layers", version1Record("sharedpw1", 1), version1Record("sharedpw1", 7), true},
        {"different passwords", typedA1, typedB, false},
        {"a hashed record never typed", typedA1, unknownA, false},
        {"a record and itself", unknownA, unknownA, true},
        {"no record", "", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(known.sharePassword(c.a, c.b), c.share) << c.what;
}

TEST(PasswordMatching, FindsEveryRecordThePasswordOpens)
{
    const QString hashedA = PasswordRecord::make("matchme1"), hashedB = PasswordRecord::make("matchme1");
    const QString other = PasswordRecord::make("nomatch22");
    const QString old = version1Record("matchme1", 4);
    // The list holds a duplicate of hashedA, an empty record and the passwordless "0149". The
    // result is a set, so the duplicate counts once and the two unopenable records are left out.
    const QSet<QString> opened = recordsOpenedBy({hashedA, hashedB, other, old, "", "0149", hashedA},
                                                 QStringLiteral("matchme1"));
    EXPECT_EQ(opened, (QSet<QString>{hashedA, hashedB, old}));
    EXPECT_TRUE(PasswordFingerprints::instance().sharePassword(hashedA, hashedB))
        << "what was opened is remembered for this run";
}
