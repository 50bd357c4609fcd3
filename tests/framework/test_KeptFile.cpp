// The files the program keeps for itself, where the user has put a link in their place.
#include "AnotherUser.h"
#include "RecordedWarnings.h"
#include "TestHome.h"
#include "framework/FileCalls.h"
#include "framework/KeptFile.h"

#include <QFile>
#include <functional>

class KeptFileTest : public TestHome {
protected:
    // The three ways a kept file is written.
    using Write = std::function<bool(const QString& path, const QByteArray& data)>;
    const QList<std::pair<const char*, Write>> writes = {
        {"write", [](const QString& path, const QByteArray& data) { return KeptFile::write(path, data); }},
        {"stage and place",
         [](const QString& path, const QByteArray& data) {
             std::optional<AtomicFile::Staged> staged = KeptFile::stage(path, data);
             return staged && staged->place();
         }},
        {"append", [](const QString& path, const QByteArray& data) { return KeptFile::append(path, data); }},
    };
};

// A link to a file of the user's is written through and stays; chains of links too.
TEST_F(KeptFileTest, ALinkToAFileOfTheUsersIsWrittenThrough)
{
    const QString target = writeFile("dotfiles/kept", "old;");
    makeDir("program");
    const QString kept = home() + "/program/kept", chained = home() + "/program/chained";
    ASSERT_TRUE(QFile::link("../dotfiles/kept", kept));
    ASSERT_TRUE(QFile::link("kept", chained));
    for (const QString& path : {kept, chained}) {
        EXPECT_EQ(KeptFile::pathOf(path), target);
        for (const auto& [what, write] : writes) {
            QFile(target).open(QIODevice::WriteOnly);
            warnings.clear();
            const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
            EXPECT_TRUE(write(path, "new")) << what;
            qInstallMessageHandler(previous);
            EXPECT_EQ(FileCalls::kindOf(path), FileCalls::Kind::Link) << what;
            EXPECT_EQ(contentsOf(target), "new") << what;
            EXPECT_EQ(listing(home() + "/dotfiles"), QStringList{"kept"}) << what << ": nothing left beside";
            EXPECT_TRUE(warnings.isEmpty()) << what << ": " << qPrintable(warnings.join('\n'));
        }
    }
}

// A link to anything else gives way to a file of the program's own, with a line; what
// it led to is left as it was.
TEST_F(KeptFileTest, ALinkToAnythingElseIsReplacedWithALine)
{
    const QString theirs = writeFile("theirs", "theirs");
    const bool given = giveToAnotherUser(theirs);
    makeDir("folder");
    const struct {
        const char* what;
        QString target;
    } cases[] = {
        {"another's file", given ? theirs : QString()},
        {"a folder", home() + "/folder"},
        {"nothing", home() + "/nothing"},
    };
    const QString path = home() + "/kept";
    for (const auto& c : cases) {
        if (c.target.isEmpty())
            continue; // no file can be given to another user here
        const QByteArray before = contentsOf(c.target);
        for (const auto& [what, write] : writes) {
            FileCalls::unlink(path);
            ASSERT_TRUE(QFile::link(c.target, path));
            EXPECT_EQ(KeptFile::pathOf(path), path) << c.what;
            warnings.clear();
            const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
            EXPECT_TRUE(write(path, "new")) << c.what << ", " << what;
            qInstallMessageHandler(previous);
            EXPECT_EQ(FileCalls::kindOf(path), FileCalls::Kind::File) << c.what << ", " << what;
            EXPECT_EQ(contentsOf(path), "new") << c.what << ", " << what;
            EXPECT_EQ(contentsOf(c.target), before) << c.what << ", " << what;
            ASSERT_EQ(warnings.size(), 1) << c.what << ", " << what;
            EXPECT_TRUE(warnings.first().contains(path) && warnings.first().contains(c.target)
                        && warnings.first().contains("replaced"))
                << qPrintable(warnings.first());
        }
    }
}
