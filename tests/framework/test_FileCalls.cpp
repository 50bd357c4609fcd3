// Where a link points, as the system reads it.
#include "QtPrinters.h"
#include "TestHome.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using FileCallsTest = TestHome;

// A link's text is read against the real folder that holds the link, so a ".."
// after a linked folder leaves the folder that link leads to, never the one its
// name stands in.
TEST_F(FileCallsTest, ALinkPointsWhereTheSystemReadsIt)
{
    const QString real = FileCalls::realPath(home());
    makeDir("Sync/Prefs");
    makeDir("Sync/dotfiles");
    makeDir("Library");
    FileCalls::makeLink("../Sync/Prefs", home() + "/Library/Preferences");
    const struct {
        const char* what;
        QString link; // in $HOME
        QString says;
        QString target;
    } cases[] = {
        {"absolute", "Library/abs", home() + "/Sync/Prefs/x.plist", real + "/Sync/Prefs/x.plist"},
        {"relative", "Library/rel", "../Sync/x.plist", real + "/Sync/x.plist"},
        {"relative, in a linked folder", "Library/Preferences/up", "../dotfiles/x.plist",
         real + "/Sync/dotfiles/x.plist"},
        {"to a folder", "Library/Preferences/folder", "..", real + "/Sync"},
        {"into a missing folder, as it reads", "Library/Preferences/gone", "../Missing/x.plist",
         real + "/Sync/Prefs/../Missing/x.plist"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(FileCalls::makeLink(c.says, home() + "/" + c.link)) << c.what;
        EXPECT_EQ(FileCalls::linkTarget(home() + "/" + c.link), c.target) << c.what;
    }
    EXPECT_EQ(FileCalls::linkTarget(home() + "/Sync"), QString()) << "no link";
}

// The system follows 40 links in one lookup, those of the folders on the way and
// those of the file itself counted together: the place of a path is refused beyond
// that with the system's reason, as open(2) refuses it, and found within it.
TEST_F(FileCallsTest, TheWholeLookupHasOneBudgetOfLinks)
{
    const struct {
        const char* what;
        int folderLinks, fileLinks;
        bool fileThere;
        bool refused;
    } cases[] = {
        {"40 links, 21 of them folders'", 21, 19, true, false},
        {"41 links, 21 of them folders'", 21, 20, true, true},
        {"41 links, 21 of them folders', to a file still to be made", 21, 20, false, true},
        {"40 links, to a file still to be made", 21, 19, false, false},
        {"40 links of the file's own", 0, 40, true, false},
        {"41 links of the file's own", 0, 41, true, true},
        {"40 links of folders", 40, 0, true, false},
        {"41 links of folders", 41, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileCalls::removeFolder(home() + "/Links");
        const QString links = makeDir("Links/real");
        if (c.fileThere)
            writeFile("Links/real/f0", "the file");
        for (int i = 1; i <= c.fileLinks; ++i)
            ASSERT_TRUE(FileCalls::makeLink("f" + QString::number(i - 1), links + "/f" + QString::number(i)));
        QString folder = "real";
        for (int i = 1; i <= c.folderLinks; ++i) {
            const QString name = "d" + QString::number(i);
            ASSERT_TRUE(FileCalls::makeLink(folder, home() + "/Links/" + name));
            folder = name;
        }
        // Through the home folder's real path: no link but the case's own is counted.
        const QString real = FileCalls::realPath(home());
        const QString path = real + "/Links/" + folder + "/f" + QString::number(c.fileLinks);

        FileCalls::Refusal why;
        const std::optional<QString> place = FileCalls::openedPath(path, &why);

        const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
        const bool systemRefuses = fd < 0 && errno == ELOOP;
        if (fd >= 0)
            ::close(fd);
        EXPECT_EQ(systemRefuses, c.refused) << "the layout counts as the system counts";
        EXPECT_EQ(!place, systemRefuses) << why.text().toStdString();
        if (place) {
            EXPECT_EQ(*place, real + "/Links/real/f0");
        } else {
            EXPECT_EQ(why.error, ELOOP) << why.text().toStdString();
            EXPECT_TRUE(why.text().endsWith(": " + qt_error_string(ELOOP))) << why.text().toStdString();
        }
    }
}

// A folder's items come in the order of their names as texts, whichever order their
// bytes have: a character past U+FFFF and an escaped byte go elsewhere as texts.
TEST_F(FileCallsTest, AFolderListsItsItemsInTheOrderOfTheirNames)
{
    const QByteArray folder = QFile::encodeName(home() + "/list");
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    // ASCII; U+00E9, U+E000 and U+1F600; a byte that is no UTF-8, alone and before a letter.
    const QList<QByteArray> names{"b",    "a",    "B", "._a", "\xc3\xa9", "\xee\x80\x80", "\xf0\x9f\x98\x80",
                                  "\xff", "\x80z"};
    QStringList expected;
    for (const QByteArray& name : names) {
        const int fd = ::open((folder + '/' + name).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0) << name.toHex().constData();
        ::close(fd);
        expected << FileName::decode(name);
    }
    std::sort(expected.begin(), expected.end());
    QStringList listed;
    for (const FileCalls::Item& item : FileCalls::items(home() + "/list", FileCalls::Keep::Nothing))
        listed << item.name;
    EXPECT_EQ(listed, expected);
}
