// Whole-file replacement.
#include "TestHome.h"
#include "framework/AtomicFile.h"

using AtomicFileTest = TestHome;

// The working file beside the target must not make a name that fits too long.
TEST_F(AtomicFileTest, EveryNameThatFitsIsWrittenAndReplacedWithNothingLeftBeside)
{
    const struct {
        const char* what;
        QString name;
    } cases[] = {
        {"short", "prefs.plist"},
        {"255 bytes", QString(255, 'x')},
        {"255 bytes in UTF-8", QString(127, QChar(0xE9)) + "x"},
    };
    for (const auto& c : cases) {
        const QString folder = makeDir(QString("Folder ") + c.what);
        const QString path = folder + "/" + c.name;
        QString error;
        EXPECT_TRUE(AtomicFile::write(path, "first", &error)) << c.what << ": " << qPrintable(error);
        EXPECT_TRUE(AtomicFile::write(path, "second", &error)) << c.what << ": " << qPrintable(error);
        EXPECT_EQ(contentsOf(path), "second") << c.what;
        EXPECT_EQ(listing(folder), QStringList{c.name}) << c.what;
    }
}
