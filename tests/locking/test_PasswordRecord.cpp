// Password records: reading the reversible "01" form, writing and checking the
// hashed "02" form, and telling which records share a password.
#include "locking/PasswordFingerprints.h"
#include "locking/PasswordMatching.h"
#include "locking/PasswordRecord.h"
#include "Version1Record.h"

#include <gtest/gtest.h>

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

TEST(PasswordRecord, NewRecordsAreHashedAndFitTheCompanions)
{
    const QString longest(30, QChar('z'));
    const QString record = PasswordRecord::make(longest);
    EXPECT_TRUE(record.startsWith("02$argon2id$")) << qPrintable(record);
    EXPECT_LE(record.toLatin1().size(), PasswordRecord::maximumLength);
    EXPECT_FALSE(record.contains(longest));
    EXPECT_NE(PasswordRecord::make(longest), record) << "every record has its own salt";
    EXPECT_TRUE(PasswordRecord::verifyPassword(record, longest));
    EXPECT_EQ(PasswordRecord::decodeVersion1(record), QString()) << "a hashed record gives nothing back";
}

TEST(PasswordRecord, SameSecret)
{
    EXPECT_TRUE(PasswordRecord::sameSecret("abc123", "abc123"));
    EXPECT_FALSE(PasswordRecord::sameSecret("abc123", "ABC123"));
    EXPECT_FALSE(PasswordRecord::sameSecret("abc123", "abc1234"));
}

TEST(PasswordFingerprints, RecordsShareAPasswordOnlyWhenItIsKnown)
{
    PasswordFingerprints& known = PasswordFingerprints::instance();
    const QString typedA1 = PasswordRecord::make("sharedpw1"), typedA2 = PasswordRecord::make("sharedpw1");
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
    const QSet<QString> opened =
        recordsOpenedBy({hashedA, hashedB, other, old, "", "0149", hashedA}, QStringLiteral("matchme1"));
    EXPECT_EQ(opened, (QSet<QString>{hashedA, hashedB, old}));
    EXPECT_TRUE(PasswordFingerprints::instance().sharePassword(hashedA, hashedB))
        << "what was opened is remembered for this run";
}
