/*
 * Checks which addresses Desktop hands on, what revealing an item opens when no file manager
 * service answers, and where the application chooser starts. UrlCatcher stands in for the desktop:
 * it registers itself as the QDesktopServices handler, so each opened address lands in its list.
 */
#include "TestHome.h"
#include "platform/ApplicationChooser.h"
#include "platform/Desktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace {

// Takes the addresses that would go to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher()
    {
        // Schemes that must be refused are caught too, so one passed on by mistake would show in
        // opened.
        for (const char* scheme : {"http", "https", "mailto", "file", "javascript", "ftp", "smb"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~UrlCatcher() override
    {
        // Unset so that no later test delivers an address to a destroyed catcher.
        for (const char* scheme : {"http", "https", "mailto", "file", "javascript", "ftp", "smb"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;

public slots:
    // setUrlHandler names this slot by the string "open", so renaming the slot breaks the catch.
    void open(const QUrl& url) { opened.append(url); }
};

} // namespace

TEST(Desktop, OnlyWebAndMailAddressesAreOpened)
{
    UrlCatcher catcher;
    const struct {
        const char* address;
        bool opened;
    } cases[] = {
        {"http://www.example.org/TempImages/", true},
        {"https://example.org/a?b=c", true},
        {"mailto:someone@example.org", true},
        {"HTTP://EXAMPLE.ORG", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"smb://server/share", false},
        {"/usr/bin/xterm", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        catcher.opened.clear();
        EXPECT_EQ(Desktop::openAddress(QString::fromLatin1(c.address)), c.opened);
        EXPECT_EQ(catcher.opened.size(), c.opened ? 1 : 0);
    }
}

class DesktopReveal : public TestHome {};

TEST_F(DesktopReveal, WithoutAFileManagerServiceTheEnclosingFolderOpens)
{
    UrlCatcher catcher;
    const QString item = writeFile("Pictures/iPhoto Library/AlbumData.xml", "x");
    // The folder holding the item goes to the handler as a file URL.
    EXPECT_TRUE(Desktop::revealItem(item));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.first(), QUrl::fromLocalFile(home() + "/Pictures/iPhoto Library"));
    EXPECT_FALSE(Desktop::revealItem(QString()));
}

#include "test_Desktop.moc"

class ApplicationChooserStart : public TestHome {};

// /Applications may be missing: the dialog then starts in ~/Applications, or at home.
TEST_F(ApplicationChooserStart, FallsBackToTheUsersApplicationsThenHome)
{
    const QString missing = home() + "/no-such-folder";
    EXPECT_EQ(ApplicationChooser::startFolder(home()), home());
    // With the given folder missing and no ~/Applications, the home path answers; once
    // ~/Applications exists, it wins.
    EXPECT_EQ(ApplicationChooser::startFolder(missing), QDir::homePath());
    const QString user = makeDir("Applications");
    EXPECT_EQ(ApplicationChooser::startFolder(missing), user);
}
