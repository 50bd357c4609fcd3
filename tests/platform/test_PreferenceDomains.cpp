/*
 * Tests CFPreferencesMBS domains kept as property list files in the test home's
 * Library/Preferences. Values are set and flushed with AppSynchronize, then read back both through
 * CopyAppValue and by python's plistlib, so the file is checked by a reader outside this code.
 * Other tests damage, lock, hide or replace the file behind the domain's back. They check that
 * reads then give an invalid value, that failed writes leave the bytes and mode as they were, and
 * that the warning names the file and the reason.
 */
#include "Python.h"
#include "RecordedWarnings.h"
#include "TestHome.h"
#include "platform/CFPreferencesMBS.h"
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTimeZone>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString domain = QStringLiteral("com.example.Photos");

// python3's own plist reader, giving the values of the keys as JSON, one each
// (python starts once for all of them).
QStringList readWithPlistlib(const QString& path, const QStringList& keys)
{
    QProcess python;
    // sort_keys fixes the order of nested dict keys, and default=str prints dates and bytes as
    // Python's str() of them, so each value gives one stable JSON line.
    python.start(python3(),
                 QStringList{QStringLiteral("-c"),
                             QStringLiteral(
                                 "import json,plistlib,sys\n"
                                 "d=plistlib.load(open(sys.argv[1],'rb'))\n"
                                 "for k in sys.argv[2:]: print(json.dumps(d[k],default=str,sort_keys=True))"),
                             path}
                     + keys);
    // Waits at most a minute and returns whatever was printed by then; a key plistlib lacks stops
    // the script early, so callers must compare the line count.
    python.waitForFinished(60000);
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class PreferenceDomains : public TestHome {
protected:
    QString file() const { return CFPreferencesMBS::domainFile(domain); }
    // An ASSERT in this void helper ends only the helper on failure; the calling test goes on.
    void store(const QString& key, const QVariant& value)
    {
        CFPreferencesMBS::SetAppValue(key, value, domain);
        ASSERT_TRUE(CFPreferencesMBS::AppSynchronize(domain));
    }
};

// One value per key: what CopyAppValue must give back, and the JSON line plistlib must print for
// it.
struct ValueCase {
    const char* key;
    QVariant value;
    const char* plistlibJson;
};

// Worked case: the three bytes 00 01 FF print in Python as b'\x00\x01\xff', and JSON doubles each
// backslash, hence the quadrupled backslashes in the C++ literal.
const QList<ValueCase> valueCases = {
    {"RootDirectory", QStringLiteral("/home/u/Pictures/Ünïcode Library"),
     "\"/home/u/Pictures/\\u00dcn\\u00efcode Library\""},
    {"Count", qint64(42), "42"},
    {"Ratio", 0.5, "0.5"},
    {"Enabled", true, "true"},
    {"When", QDateTime(QDate(2009, 1, 6), QTime(12, 30, 15), QTimeZone::utc()), "\"2009-01-06 12:30:15\""},
    {"iPhotoRecentDatabases", QVariantList{QStringLiteral("file://localhost/a/AlbumData.xml"), QStringLiteral("b")},
     "[\"file://localhost/a/AlbumData.xml\", \"b\"]"},
    {"Nested", QVariantMap{{QStringLiteral("k"), QVariantList{qint64(1), false}}}, "{\"k\": [1, false]}"},
    {"Blob", QByteArray("\x00\x01\xff", 3), "\"b'\\\\x00\\\\x01\\\\xff'\""},
};

} // namespace

TEST_F(PreferenceDomains, ValuesRoundTripInBothFormatsAndKeepTheFileFormat)
{
    for (const PropertyList::Format format : {PropertyList::Format::Binary, PropertyList::Format::XML}) {
        SCOPED_TRACE(format == PropertyList::Format::Binary ? "binary" : "xml");
        // The binary case starts with no file; the XML case then writes one holding Other=1, so
        // the round trip must keep both that format and that key.
        QFile::remove(file());
        if (format == PropertyList::Format::XML) {
            writeFile("Library/Preferences/" + domain + ".plist",
                      PropertyList::serialize(QVariantMap{{QStringLiteral("Other"), 1}}, format));
        }
        for (const ValueCase& c : valueCases)
            CFPreferencesMBS::SetAppValue(QString::fromLatin1(c.key), c.value, domain);
        ASSERT_TRUE(CFPreferencesMBS::AppSynchronize(domain));

        PropertyList::Format written{};
        ASSERT_TRUE(PropertyList::readFile(file(), &written).isValid());
        EXPECT_EQ(written, format); // a new file is binary, an existing one keeps its format
        QStringList keys;
        for (const ValueCase& c : valueCases)
            keys << QString::fromLatin1(c.key);
        const QStringList seenByPlistlib = readWithPlistlib(file(), keys);
        // A missing key stops the script, giving fewer lines than there are cases.
        ASSERT_EQ(seenByPlistlib.size(), valueCases.size());
        for (qsizetype i = 0; i < valueCases.size(); ++i) {
            const ValueCase& c = valueCases[i];
            SCOPED_TRACE(c.key);
            EXPECT_EQ(CFPreferencesMBS::CopyAppValue(QString::fromLatin1(c.key), domain), c.value);
            EXPECT_EQ(seenByPlistlib[i], QString::fromUtf8(c.plistlibJson));
        }
        if (format == PropertyList::Format::XML) {
            // Written as a plain int 1, the key is read back as qint64(1).
            EXPECT_EQ(CFPreferencesMBS::CopyAppValue(QStringLiteral("Other"), domain), qint64(1));
        }
    }
}

TEST_F(PreferenceDomains, AnInvalidValueRemovesTheKeyAndOtherKeysStay)
{
    store(QStringLiteral("A"), QStringLiteral("a"));
    store(QStringLiteral("B"), QStringLiteral("b"));
    // An invalid QVariant deletes A rather than storing an empty value.
    store(QStringLiteral("A"), QVariant());
    EXPECT_FALSE(CFPreferencesMBS::CopyAppValue(QStringLiteral("A"), domain).isValid());
    EXPECT_EQ(CFPreferencesMBS::CopyAppValue(QStringLiteral("B"), domain), QStringLiteral("b"));
}

TEST_F(PreferenceDomains, ChangesByOthersAreSeenAtOnce)
{
    store(QStringLiteral("RootDirectory"), QStringLiteral("/old"));
    writeFile("Library/Preferences/" + domain + ".plist",
              PropertyList::serialize(QVariantMap{{QStringLiteral("RootDirectory"), QStringLiteral("/new")}},
                                      PropertyList::Format::XML));
    // The hand-written file is read on the next call with no synchronize in between, so no earlier
    // copy is served.
    EXPECT_EQ(CFPreferencesMBS::CopyAppValue(QStringLiteral("RootDirectory"), domain), QStringLiteral("/new"));
}

TEST_F(PreferenceDomains, BadFilesReadAsNoValueAndAreNeverOverwritten)
{
    // Corrupt data behind a binary header, text that is no property list, a top-level array where
    // a dictionary is needed, and an empty file; only the empty file may be written over.
    const struct {
        const char* what;
        QByteArray content;
        bool writable;
    } cases[] = {
        {"corrupt", "bplist00 this is not a property list", false},
        {"not a property list", "<html>hello</html>", false},
        {"wrong type", PropertyList::serialize(QVariantList{QStringLiteral("x")}, PropertyList::Format::XML), false},
        {"empty", QByteArray(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = writeFile("Library/Preferences/" + domain + ".plist", c.content);
        EXPECT_FALSE(CFPreferencesMBS::CopyAppValue(QStringLiteral("RootDirectory"), domain).isValid());
        CFPreferencesMBS::SetAppValue(QStringLiteral("RootDirectory"), QStringLiteral("/x"), domain);
        EXPECT_EQ(CFPreferencesMBS::AppSynchronize(domain), c.writable);
        if (!c.writable) {
            // A refused write leaves the file's exact bytes.
            EXPECT_EQ(contentsOf(path), c.content);
            EXPECT_FALSE(CFPreferencesMBS::CopyAppValue(QStringLiteral("RootDirectory"), domain).isValid());
        }
    }
}

TEST_F(PreferenceDomains, UnreadableFileReadsAsNoValue)
{
    // The superuser reads a mode-0 file anyway, so the test would prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    store(QStringLiteral("RootDirectory"), QStringLiteral("/x"));
    ::chmod(QFile::encodeName(file()).constData(), 0);
    EXPECT_FALSE(CFPreferencesMBS::CopyAppValue(QStringLiteral("RootDirectory"), domain).isValid());
    ::chmod(QFile::encodeName(file()).constData(), 0600);
}

TEST_F(PreferenceDomains, LockedFileIsReadButAWriteFailsAndLeavesItWhole)
{
    store(QStringLiteral("RootDirectory"), QStringLiteral("/kept"));
    const QByteArray before = contentsOf(file());
    ::chmod(QFile::encodeName(file()).constData(), 0444);

    EXPECT_EQ(CFPreferencesMBS::CopyAppValue(QStringLiteral("RootDirectory"), domain), QStringLiteral("/kept"));
    CFPreferencesMBS::SetAppValue(QStringLiteral("RootDirectory"), QStringLiteral("/changed"), domain);
    // Mode 0444 makes the flush fail, and the bytes stay equal to those before it.
    EXPECT_FALSE(CFPreferencesMBS::AppSynchronize(domain));
    EXPECT_EQ(contentsOf(file()), before);
    // The failed change is not left pending to surprise a later write.
    EXPECT_EQ(CFPreferencesMBS::CopyAppValue(QStringLiteral("RootDirectory"), domain), QStringLiteral("/kept"));

    ::chmod(QFile::encodeName(file()).constData(), 0644);
    // With the mode back to 0644, a write of another key succeeds and RootDirectory is still
    // /kept, not the refused /changed.
    store(QStringLiteral("Other"), 1);
    EXPECT_EQ(CFPreferencesMBS::CopyAppValue(QStringLiteral("RootDirectory"), domain), QStringLiteral("/kept"));
    EXPECT_TRUE(QFile::permissions(file()) & QFileDevice::ReadOther); // mode kept on rewrite
}

TEST_F(PreferenceDomains, NewFilesArePrivateAndBadDomainNamesAreRefused)
{
    store(QStringLiteral("k"), 1);
    // A file the domain creates has no group or other read bit.
    EXPECT_EQ(QFile::permissions(file()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    // Empty, ".." and "../evil" are refused both for writing and for reading.
    for (const QString& bad : {QString(), QStringLiteral(".."), QStringLiteral("../evil")}) {
        CFPreferencesMBS::SetAppValue(QStringLiteral("k"), 1, bad);
        EXPECT_FALSE(CFPreferencesMBS::AppSynchronize(bad));
        EXPECT_FALSE(CFPreferencesMBS::CopyAppValue(QStringLiteral("k"), bad).isValid());
    }
}

TEST_F(PreferenceDomains, AFailedWriteSaysWhyInTheWarningLog)
{
    const struct {
        const char* what;
        QByteArray content;
        mode_t mode;
        const char* reason;
    } cases[] = {
        {"locked file", PropertyList::serialize(QVariantMap{}, PropertyList::Format::Binary), 0444, "locked"},
        {"unreadable domain", "bplist00 damaged", 0600, "no readable property list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("Library/Preferences/" + domain + ".plist", c.content);
        ::chmod(QFile::encodeName(file()).constData(), c.mode);
        // Cleared for each case, so the count covers this flush only.
        warnings.clear();
        // The previous handler is put back before the ASSERT below, so a failed count does not
        // leave the recorder installed.
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        CFPreferencesMBS::SetAppValue(QStringLiteral("RootDirectory"), QStringLiteral("/x"), domain);
        EXPECT_FALSE(CFPreferencesMBS::AppSynchronize(domain));
        qInstallMessageHandler(previous);
        // Exactly one warning for each failed flush, naming the file's path and the case's reason.
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings[0].contains(file()) && warnings[0].contains(QLatin1String(c.reason)))
            << warnings[0].toStdString();
        ::chmod(QFile::encodeName(file()).constData(), 0600);
    }
}

// Another application's values survive a change to one key exactly: dates far from
// today and to the millisecond, 64-bit integers, texts with U+0000.
TEST_F(PreferenceDomains, ChangingOneKeyKeepsTheOthersExactly)
{
    // Python writes a binary domain with values at the edges: a 1900 date with 1 ms, a 2500 date
    // with half a second, 2^64-1 beyond the signed range, the lowest 64-bit integer, and a text
    // holding NUL.
    QProcess python;
    python.start(python3(), {QStringLiteral("-c"),
                             QStringLiteral("import datetime,plistlib,sys\n"
                                            "d=datetime.datetime\n"
                                            "v={'old':d(1900,5,6,7,8,9,1000),'far':d(2500,1,1,0,0,0,500000),"
                                            "'big':2**64-1,'low':-2**63,'nul':'a\\x00b'}\n"
                                            "open(sys.argv[1],'wb').write(plistlib.dumps(v,fmt=plistlib.FMT_BINARY))"),
                             makeDir("Library/Preferences") + "/" + domain + ".plist"});
    ASSERT_TRUE(python.waitForFinished());
    // Only RootDirectory changes; plistlib must then read the other five unchanged, for example
    // 2^64-1 as 18446744073709551615.
    store(QStringLiteral("RootDirectory"), QStringLiteral("/x"));
    EXPECT_EQ(readWithPlistlib(file(), {"old", "far", "big", "low", "nul"}),
              QStringList({"\"1900-05-06 07:08:09.001000\"", "\"2500-01-01 00:00:00.500000\"", "18446744073709551615",
                           "-9223372036854775808", "\"a\\u0000b\""}));
}
