/*
 * Tests AliasRecord and Volumes. Records are checked four ways: encoding then decoding keeps every
 * field, including names that are not UTF-8; cut or randomly damaged bytes are read without the
 * run failing; decodeTarget accepts and refuses exactly what decode does and agrees with it on the
 * fields it reads; and decode matches the whole property-list read from WholeReadAlias.h, also
 * with single bytes changed. Volumes is checked by parsing a sample mount table, by looking
 * volumes up in a fake table, and by a child process that mounts and unmounts in a mount namespace
 * of its own.
 */
#include "WholeReadAlias.h"
#include "formats/BinaryPlist.h"
#include "framework/FileName.h"
#include "platform/AliasRecord.h"
#include "platform/Volumes.h"

#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every field gets a distinct value, so a field that is lost or swapped shows up. The names run
// from the target outward to the first folder under the root.
AliasRecord sample()
{
    AliasRecord r;
    r.targetPath = "/media/someone/Photos/Trip";
    r.isFolder = true;
    r.names = {"Trip", "Photos", "someone", "media"};
    r.volumeName = "Photos";
    r.volumeUuid = "1234-ABCD";
    r.mountPoint = "/media/someone/Photos";
    r.relativePath = "Trip";
    r.serverName = "nas";
    r.inode = 4242;
    return r;
}

TEST(AliasRecord, RoundTripsEveryField)
{
    const auto back = AliasRecord::decode(sample().encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->targetPath, "/media/someone/Photos/Trip");
    EXPECT_TRUE(back->isFolder);
    EXPECT_EQ(back->names, sample().names);
    EXPECT_EQ(back->volumeUuid, "1234-ABCD");
    EXPECT_EQ(back->relativePath, "Trip");
    EXPECT_EQ(back->inode, 4242u);
    // From these expectations, info(-2) is the server, info(-1) the volume name, and 0 and up
    // index names. With four names, 4 is past the end and -3 is below the lowest, so both give "".
    EXPECT_EQ(back->info(-2), "nas");
    EXPECT_EQ(back->info(-1), "Photos");
    EXPECT_EQ(back->info(3), "media");
    EXPECT_EQ(back->info(4), "");
    EXPECT_EQ(back->info(-3), "");
}

// A target whose name's bytes are not UTF-8 is recorded, and read back as it was.
TEST(AliasRecord, NamesThatAreNotText)
{
    // The name keeps bytes FF FE that are not UTF-8. It is placed in the target path, the first
    // name and the relative path, and all three must read back unchanged.
    const QString bad = FileName::decode("Bad\xFF\xFEName");
    AliasRecord r = sample();
    r.targetPath = "/media/someone/Photos/" + bad;
    r.names[0] = bad;
    r.relativePath = bad;
    const auto back = AliasRecord::decode(r.encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->targetPath, r.targetPath);
    EXPECT_EQ(back->names, r.names);
    EXPECT_EQ(back->relativePath, bad);
    EXPECT_EQ(back->info(-1), "Photos");
}

// Bytes that are not a record of this version read as nothing, whatever they hold.
TEST(AliasRecord, DamagedRecordsReadAsNothing)
{
    // These are the empty input, the binary plist header with nothing after it, and an XML plist
    // holding an empty dictionary.
    EXPECT_FALSE(AliasRecord::decode(""));
    EXPECT_FALSE(AliasRecord::decode("bplist00"));
    EXPECT_FALSE(AliasRecord::decode("<?xml version=\"1.0\"?><plist><dict/></plist>"));
    const QByteArray good = sample().encode();
    // The results are not checked: each prefix only has to decode without failing the run.
    for (qsizetype cut = 0; cut < good.size(); ++cut)
        AliasRecord::decode(good.left(cut));
    // The fixed seed makes the 3000 damaged copies the same on every run, so a failure repeats.
    // Bytes are hit from offset 8 on, past the eight-byte "bplist00" header, one to five times per
    // copy. info is then asked for -3 to 5, so both out-of-range sides are reached.
    QRandomGenerator random(777);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bad = good;
        for (int hits = random.bounded(1, 6); hits > 0; --hits)
            bad[random.bounded(8, int(bad.size()))] = char(random.bounded(256));
        if (const auto r = AliasRecord::decode(bad))
            r->info(int(random.bounded(-3, 6)));
    }
}

// A record read for its target alone answers as the whole read on every field a
// resolve reads, and refuses what the whole read refuses.
TEST(AliasRecord, TargetReadsAsTheWholeRecordDoes)
{
    // The mount point and relative path here are not UTF-8, so the target read must decode them as
    // the whole read does.
    AliasRecord notText = sample();
    notText.mountPoint = FileName::decode("/media/\xFF");
    notText.relativePath = FileName::decode("Bad\xFF\xFEName");
    const QByteArray good = sample().encode();
    QList<QByteArray> inputs{good, notText.encode(), "", "bplist00"};
    // Prefixes are taken every 7 bytes.
    for (qsizetype cut = 0; cut < good.size(); cut += 7)
        inputs << good.left(cut);
    QRandomGenerator random(778);
    // This uses its own seed, 2000 copies and one to three hits each, all kept as inputs.
    for (int round = 0; round < 2000; ++round) {
        QByteArray bad = good;
        for (int hits = random.bounded(1, 4); hits > 0; --hits)
            bad[random.bounded(8, int(bad.size()))] = char(random.bounded(256));
        inputs << bad;
    }
    for (const QByteArray& bytes : inputs) {
        const auto whole = AliasRecord::decode(bytes);
        const auto target = AliasRecord::decodeTarget(bytes);
        // The target read must accept and refuse exactly the same inputs. The hex of the input is
        // printed so a failing case can be rebuilt.
        ASSERT_EQ(whole.has_value(), target.has_value()) << bytes.toHex().constData();
        if (!whole)
            continue;
        // Only these six fields are compared; names, server and inode are not.
        EXPECT_EQ(target->targetPath, whole->targetPath);
        EXPECT_EQ(target->isFolder, whole->isFolder);
        EXPECT_EQ(target->volumeName, whole->volumeName);
        EXPECT_EQ(target->volumeUuid, whole->volumeUuid);
        EXPECT_EQ(target->mountPoint, whole->mountPoint);
        EXPECT_EQ(target->relativePath, whole->relativePath);
    }
}

// Records as other writers may lay them out, each read as the whole property list reads
// it; and the same again with each byte set to values that matter to markers, integer
// widths, counts and references.
TEST(AliasRecord, ReadsAsTheWholePropertyListDoes)
{
    // This dictionary holds the same fields the program writes, under its key names, with version
    // 1.
    const QVariantMap good{
        {"version", 1},
        {"path", "/media/someone/Photos/Trip"},
        {"isFolder", true},
        {"names", QVariantList{"Trip", "Photos"}},
        {"volumeName", "Photos"},
        {"volumeUUID", "1234-ABCD"},
        {"mountPoint", "/media/someone/Photos"},
        {"relativePath", "Trip"},
        {"server", "nas"},
        {"inode", 4242},
    };
    // An invalid QVariant removes the key; any other value replaces it. The changed dictionary is
    // then written as a binary plist.
    const auto with = [&good](const QString& key, const QVariant& value) {
        QVariantMap dict = good;
        if (value.isValid())
            dict.insert(key, value);
        else
            dict.remove(key);
        return BinaryPlist::write(dict);
    };
    // Most fields are read leniently across value types, and a record without a path still reads.
    // The version must be there as the integer 1, and the root must be a dictionary.
    const struct {
        const char* what;
        QByteArray bytes;
        bool read;
    } cases[] = {
        {"as this program writes it", BinaryPlist::write(good), true},
        {"names as data", with("names", QVariantList{QByteArray("Tr\xFFip"), QByteArray("Photos")}), true},
        {"the path as data", with("path", QByteArray("/media/\xC3\xA9t\xE9")), true},
        {"names that are no ASCII", with("names", QVariantList{"Trïp", "😀"}), true},
        {"a name that is a number", with("names", QVariantList{"Trip", 7, true}), true},
        {"names that are one string", with("names", "Trip"), true},
        {"the kind as a number", with("isFolder", 1), true},
        {"the volume as a dictionary", with("volumeName", QVariantMap{{"name", "Photos"}}), true},
        {"an inode past the signed range", with("inode", QVariant(quint64(1) << 63)), true},
        {"a negative inode", with("inode", qint64(-2)), true},
        {"an inode that is a real", with("inode", 4242.0), true},
        {"a key no record has", with("colour", "blue"), true},
        {"no path", with("path", QVariant()), true},
        {"no version", with("version", QVariant()), false},
        {"a later version", with("version", 2), false},
        {"the version as text", with("version", "1"), false},
        {"the version as a real", with("version", 1.0), false},
        {"an array at the root", BinaryPlist::write(QVariantList{good}), false},
        {"no property list", "bplist00", false},
    };
    // Both readings of the record must match the whole property-list read.
    const auto readAlike = [](const QByteArray& bytes) {
        const auto record = AliasRecord::decode(bytes);
        return sameRecord(record, aliasRecordOfWholeRead(bytes))
            && sameRecord(AliasRecord::decodeTarget(bytes), record, true);
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AliasRecord::decode(c.bytes).has_value(), c.read) << c.what;
        EXPECT_TRUE(readAlike(c.bytes)) << c.what;
        for (qsizetype at = 0; at < c.bytes.size(); ++at) {
            // Each byte is set in turn to 0x00, 0x01, 0x0f, 0x14, 0xff and to its own value with
            // bit 4 flipped. ASSERT stops at the first byte where the reads differ and prints its
            // offset and value.
            for (const char value : {'\x00', '\x01', '\x0f', '\x14', '\xff', char(c.bytes[at] ^ 0x10)}) {
                QByteArray bytes = c.bytes;
                bytes[at] = value;
                ASSERT_TRUE(readAlike(bytes)) << c.what << ", at " << at << " set to " << int(quint8(value));
            }
        }
    }
}

TEST(Volumes, ReadsMountInfo)
{
    // The "\040" is mountinfo's octal escape for a space. The line without fields is skipped,
    // which leaves four volumes. For network mounts the server comes from the source: "nas.local"
    // from the nfs4 export and "server" from the cifs share.
    const QByteArray info = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                            "40 22 8:17 / /media/someone/My\\040Photos rw,nosuid - vfat /dev/sdb1 rw\n"
                            "41 22 0:50 / /mnt/nas rw - nfs4 nas.local:/export/photos rw\n"
                            "42 22 0:51 / /mnt/share rw - cifs //server/share rw\n"
                            "broken line\n";
    const QHash<QString, QString> uuids = {{"/dev/sda1", "ROOT-UUID"}, {"/dev/sdb1", "12AB-34CD"}};
    const QHash<QString, QString> labels = {{"/dev/sdb1", "MY PHOTOS"}};
    // The device lambda returns each source unchanged, so uuids and labels are looked up by the
    // source as written.
    const auto volumes = Volumes::parseMountInfo(
        info, [](const QString& device) { return device; }, uuids, labels);
    ASSERT_EQ(volumes.size(), 4);
    EXPECT_EQ(volumes[0].uuid, "ROOT-UUID");
    EXPECT_FALSE(volumes[0].name.isEmpty()) << "the host name";
    EXPECT_EQ(volumes[1].mountPoint, "/media/someone/My Photos");
    EXPECT_EQ(volumes[1].name, "MY PHOTOS");
    EXPECT_EQ(volumes[1].uuid, "12AB-34CD");
    EXPECT_EQ(volumes[2].server, "nas.local");
    EXPECT_EQ(volumes[2].name, "nas");
    EXPECT_EQ(volumes[3].server, "server");
    EXPECT_EQ(volumes[1].server, "");
}

TEST(Volumes, ContainingTakesTheDeepestMountPoint)
{
    // The fake table replaces the system one. Judged by the lookups below, each entry gives the
    // name, the uuid, then the mount point.
    Volumes::setFakeTable(QList<Volume>{{"root", "", "/", "", ""},
                                        {"Photos", "U", "/media/Photos", "", ""},
                                        {"Pho", "V", "/media/Pho", "", ""}});
    EXPECT_EQ(Volumes::containing("/media/Photos/Trip")->name, "Photos");
    EXPECT_EQ(Volumes::containing("/media/Photos")->name, "Photos");
    // "/media/Photosx" matches neither "/media/Photos" nor "/media/Pho" and falls back to the
    // root, so a mount point only contains whole path components. withName matches "photos" to
    // "Photos", and an empty uuid finds nothing even though the root's uuid is empty.
    EXPECT_EQ(Volumes::containing("/media/Photosx")->name, "root");
    EXPECT_EQ(Volumes::withName("photos")->uuid, "U");
    EXPECT_FALSE(Volumes::withUuid(""));
    // Passing nullopt returns to the system's own table.
    Volumes::setFakeTable(std::nullopt);
    EXPECT_FALSE(Volumes::mounted().isEmpty()) << "this system's own table";
    EXPECT_FALSE(Volumes::mount("../../sda1"));
}

// The table is kept between questions: a mount that comes or goes after it was read is
// still seen at the next question.
TEST(Volumes, AMountThatComesOrGoesIsSeenAtTheNextQuestion)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = QFileInfo(folder.path()).canonicalFilePath();
    QProcess child;
    // The child prints one mount point a line. Exit status 2 means no mount namespace could be
    // made, and the test is skipped.
    child.start(QStringLiteral(VOLUMES_CHILD), {path});
    ASSERT_TRUE(child.waitForFinished(30000)) << "the child did not end";
    if (child.exitCode() == 2)
        GTEST_SKIP() << "no mount namespace of its own may be made here";
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().constData();
    const QStringList mountPoints =
        QString::fromLocal8Bit(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(mountPoints.size(), 3);
    // The lines are the volume holding the folder before the mount, after mounting at the folder,
    // and after the unmount.
    EXPECT_NE(mountPoints[0], path);
    EXPECT_EQ(mountPoints[1], path) << "the new mount";
    EXPECT_EQ(mountPoints[2], mountPoints[0]) << "after the unmount";
}

} // namespace
