// File names of any bytes, held as text and shown escaped.
#include "TestHome.h"
#include "WaitUntil.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/FileStamp.h"
#include "framework/FolderItem.h"

#include <QUrl>

#include <algorithm>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using FileNameTest = TestHome;

// Each case decodes raw bytes into a name and checks two things: encoding gives back exactly those
// bytes, and the shown form escapes as \xHH each byte that is not part of valid UTF-8. For
// example, "a\xC3" shows as "a\\xC3" because the two-byte sequence is cut, while a character past
// U+FFFF or a leading byte-order mark is valid and shows as itself.
TEST_F(FileNameTest, EveryNameComesBackToItsBytesAndShowsItsBadBytesEscaped)
{
    const struct {
        const char* what;
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"UTF-8", "Été 夏", QString::fromUtf8("Été 夏")},
        {"two bad bytes", "Bad\xFF\xFEName", "Bad\\xFF\\xFEName"},
        {"a lone continuation byte", "\x80", "\\x80"},
        {"a cut sequence", "a\xC3", "a\\xC3"},
        {"an encoded surrogate", "\xED\xB2\x80", "\\xED\\xB2\\x80"},
        {"an overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
        {"a character beyond the BMP", "\xF0\x9F\x92\x80", QString::fromUtf8("\xF0\x9F\x92\x80")},
        {"backslash text", "Bad\\xFF", "Bad\\xFF"},
        {"a byte-order mark first", "\xEF\xBB\xBFName", QChar(0xFEFF) + QStringLiteral("Name")},
        {"a byte-order mark after a bad byte", "\xEF\xEF\xBB\xBF", "\\xEF" + QString(QChar(0xFEFF))},
    };
    for (const auto& c : cases) {
        const QString name = FileName::decode(c.bytes);
        EXPECT_EQ(FileName::encode(name), c.bytes) << c.what;
        EXPECT_EQ(FileName::shown(name), c.shown) << c.what;
    }
    // Both names show as "Bad\\xFF", so the shown form alone cannot tell a bad byte from its
    // backslash spelling, but the decoded names must still differ.
    EXPECT_NE(FileName::decode("Bad\xFF"), FileName::decode("Bad\\xFF")) << "the text never passes for the byte";
}

// A file URL, as a drag or a chooser gives one, names the bytes its percent-encoding spells.
TEST_F(FileNameTest, AFileUrlNamesTheBytesOfItsPath)
{
    const struct {
        const char* url;
        QByteArray path;
    } cases[] = {
        {"file:///home/u/Caf%E9%20Photos", "/home/u/Caf\xE9 Photos"},
        {"file:///home/u/Caf%C3%A9", "/home/u/Caf\xC3\xA9"},
        {"file://localhost/a/Bad%FF%FEName/", "/a/Bad\xFF\xFEName/"},
        {"file:///a/100%25", "/a/100%"},
    };
    // Percent-escapes become raw bytes whether or not they form UTF-8: %E9 alone stays the single
    // byte E9, %25 becomes a literal %, the localhost host is dropped and a trailing slash is
    // kept.
    for (const auto& c : cases)
        EXPECT_EQ(FileName::encode(FileName::ofUrl(QUrl::fromEncoded(c.url))), c.path) << c.url;
}

// The file is made with a raw open so its bytes reach the disk unconverted, and it is then reached
// only through the decoded name that FileCalls::names returns.
TEST_F(FileNameTest, AFileOfBadBytesIsListedFoundRenamedAndDeleted)
{
    const QString folder = makeDir("Folder");
    const QByteArray bytes = QFile::encodeName(folder) + "/Bad\xFF\xFEName";
    const int fd = ::open(bytes.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const QStringList names = FileCalls::names(folder);
    ASSERT_EQ(names.size(), 1);
    FolderItem item = FolderItem(folder).child(names.first());
    EXPECT_TRUE(item.exists());
    // isAlias is expected to be true right after this call, so it reads back the sidecar written
    // here.
    EXPECT_TRUE(item.setFinderFlags(0x8000)) << "its sidecar is written under its own bytes";
    EXPECT_TRUE(item.isAlias());
    // After the sidecar is written the folder holds two entries (see the listing below), yet the
    // count stays 1, so the sidecar is not counted as an item.
    EXPECT_EQ(FolderItem(folder).count(), 1);
    ASSERT_TRUE(item.rename("Good"));
    // The rename carries the "._" sidecar along to the new name.
    EXPECT_EQ(listing(folder), (QStringList{"._Good", "Good"}));
    // Renaming back to the decoded name must restore the original bad bytes.
    ASSERT_TRUE(item.rename(names.first()));
    EXPECT_TRUE(item.remove());
    EXPECT_TRUE(FileCalls::names(folder).isEmpty());
}

// The layout covers seven kinds of entry: a plain file, a non-UTF-8 name, a folder, a link to a
// file, a dangling link, a link to a folder and a FIFO.
TEST_F(FileNameTest, ItemsTellWhatEachItemIsAsAStatOfItsOwnWould)
{
    const QString folder = makeDir("Folder");
    const QByteArray at = QFile::encodeName(folder);
    ::close(::open((at + "/file").constData(), O_CREAT | O_WRONLY, 0600));
    ::close(::open((at + "/Bad\xFF").constData(), O_CREAT | O_WRONLY, 0600));
    makeDir("Folder/sub");
    ASSERT_EQ(::symlink("file", (at + "/link").constData()), 0);
    ASSERT_EQ(::symlink("gone", (at + "/dangling").constData()), 0);
    ASSERT_EQ(::symlink("sub", (at + "/folder link").constData()), 0);
    ASSERT_EQ(::mkfifo((at + "/pipe").constData(), 0600), 0);

    const QList<FileCalls::Item> items = FileCalls::items(folder);
    QStringList names;
    for (const FileCalls::Item& item : items) {
        names << item.name;
        // Each item's kind must match what kindOf reports for that item's full path.
        EXPECT_EQ(item.kind, FileCalls::kindOf(folder + "/" + item.name)) << qPrintable(item.name);
    }
    EXPECT_EQ(names, FileCalls::names(folder));
    EXPECT_EQ(names.size(), 7);
    // A missing folder yields an empty list, not a failure.
    EXPECT_TRUE(FileCalls::items(folder + "/none").isEmpty());
}

namespace {
// Whether the file's last change lies far enough back that a listing of it may be kept.
bool settled(const QString& path)
{
    return FileStamp::of(path).isSettled(FileStamp::clockNs());
}
} // namespace

// A folder listed once its last change is some seconds old may be answered from
// that listing, one begun ahead on a thread as one made at once; every change after
// it, to any of its names, is still seen.
TEST_F(FileNameTest, ItemsSeeEveryChangeAfterAListingOfASettledFolder)
{
    const auto touch = [](const QString& path) {
        ::close(::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY, 0600));
    };
    const auto namesOf = [](const QList<FileCalls::Item>& items) {
        QStringList names;
        for (const FileCalls::Item& item : items)
            names << item.name + (item.kind == FileCalls::Kind::Folder ? "/" : "");
        return names;
    };
    const auto namesIn = [&](const QString& folder) { return namesOf(FileCalls::items(folder)); };
    const struct {
        const char* what;
        std::function<void(const QString&)> change;
        QStringList after;
    } cases[] = {
        {"added", [&](const QString& f) { touch(f + "/c"); }, {"a", "b", "c"}},
        {"removed", [](const QString& f) { ::unlink(QFile::encodeName(f + "/b").constData()); }, {"a"}},
        {"renamed", [](const QString& f) { QFile::rename(f + "/b", f + "/d"); }, {"a", "d"}},
        {"made a folder",
         [](const QString& f) {
             ::unlink(QFile::encodeName(f + "/b").constData());
             ::mkdir(QFile::encodeName(f + "/b").constData(), 0700);
         },
         {"a", "b/"}},
    };
    const auto makeFolder = [&](const QString& name) {
        const QString folder = makeDir(name);
        touch(folder + "/a");
        touch(folder + "/b");
        return folder;
    };
    // Each case gets two folders, one listed directly and one through ListingAhead, so that
    // neither listing can reuse the other's.
    QStringList listedFirst, listedAhead;
    for (const auto& c : cases) {
        listedFirst << makeFolder(c.what);
        listedAhead << makeFolder(QString(c.what) + " ahead");
    }
    // The folders settle: a listing of one may now be kept.
    ASSERT_TRUE(waitQuietlyUntil([&] {
        return std::all_of(listedFirst.begin(), listedFirst.end(), &settled)
            && std::all_of(listedAhead.begin(), listedAhead.end(), &settled);
    }));
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        // This first listing is the one that may be kept, and the change below happens after it.
        EXPECT_EQ(namesIn(listedFirst[i]), QStringList({"a", "b"})) << cases[i].what;
        cases[i].change(listedFirst[i]);
        EXPECT_EQ(namesIn(listedFirst[i]), cases[i].after) << cases[i].what;

        // The change may come while the thread still lists the folder, or after.
        const FileCalls::ListingAhead ahead(listedAhead[i]);
        cases[i].change(listedAhead[i]);
        EXPECT_EQ(namesOf(ahead.items()), cases[i].after) << cases[i].what << ", listed ahead";
        // A fresh listing after the listing ahead must also see the change.
        EXPECT_EQ(namesIn(listedAhead[i]), cases[i].after) << cases[i].what << ", listed ahead";
    }
}
