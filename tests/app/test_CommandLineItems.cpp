// The items a command line names, as a program's main reads them.
#include "TestHome.h"
#include "app/CommandLineItems.h"
#include "framework/FileName.h"

#include <QList>

#include <unistd.h>

namespace {

// Runs the test in a folder of its own, and returns to the folder it started in.
class CommandLineItemsTest : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        char* started = ::getcwd(nullptr, 0);
        m_started = started;
        std::free(started);
    }
    void TearDown() override
    {
        ASSERT_EQ(::chdir(m_started.constData()), 0);
        TestHome::TearDown();
    }

    static QList<QByteArray> bytesOf(const QStringList& paths)
    {
        QList<QByteArray> bytes;
        for (const QString& path : paths)
            bytes << FileName::encode(path);
        return bytes;
    }

private:
    QByteArray m_started;
};

TEST_F(CommandLineItemsTest, ItemsAreMadeAbsoluteByTheirBytes)
{
    const QByteArray folder = FileName::encode(makeDir("Dossier\xc3\xa9")) + "/Sub\xe9";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    ASSERT_EQ(::chdir(folder.constData()), 0);
    const struct {
        const char* what;
        const char* argument;
        QByteArray path;
    } cases[] = {
        {"an absolute path, not UTF-8", "/abs\xff/Trip", "/abs\xff/Trip"},
        {"a name in the current folder, not UTF-8", "Caf\xe9 Photos", folder + "/Caf\xe9 Photos"},
        {"a path through . and ..", "./sub/../Other", folder + "/Other"},
        {"doubled and trailing slashes", "a//b/", folder + "/a/b"},
        {"the folder above", "..", FileName::encode(home()) + "/Dossier\xc3\xa9"},
    };
    for (const auto& c : cases) {
        const char* const arguments[] = {c.argument};
        EXPECT_EQ(bytesOf(CommandLineItems::paths(1, arguments)), QList<QByteArray>{c.path}) << c.what;
    }
}

// A relative item cannot be found once the current folder is gone; the others still are.
TEST_F(CommandLineItemsTest, RelativeItemsAreLeftOutWhenTheCurrentFolderIsGone)
{
    const QByteArray folder = FileName::encode(makeDir("Gone"));
    ASSERT_EQ(::chdir(folder.constData()), 0);
    ASSERT_EQ(::rmdir(folder.constData()), 0);
    const char* const arguments[] = {"Trip", "/Pictures/Trip", "../Other"};
    EXPECT_EQ(bytesOf(CommandLineItems::paths(3, arguments)), QList<QByteArray>{"/Pictures/Trip"});
}

} // namespace
