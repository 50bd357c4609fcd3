// The search of one location with the real find, over small trees made here.
#include "NoRoomForThreads.h"
#include "SearchFixture.h"
#include "framework/FileName.h"
#include "search/LibSearch.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace {

struct SearchRun {
    QStringList libraries;
    QList<FoundLibrary> found;
    int posts = 0;
    bool completed = false;
};

} // namespace

class LibSearchTest : public SearchFixture {
protected:
    // A tree of libraries with awkward names, a library inside another, and decoys.
    void SetUp() override
    {
        SearchFixture::SetUp();
        for (const char* name : {"Tree/Lib A", "Tree/Lib A/Inner", "Tree/odd/it's \"q\" $x", "Tree/-lead",
                                 "Tree/new\nline", "Tree/Blüten"})
            expected.insert(makeLibrary(QString::fromUtf8(name)));
        makeLibrary("Tree/Too New", "10.0");
        makeLibrary("Tree/amp & sand");
        makeDir("Tree/Decoy/AlbumData.xml");
        makeLibrary("Outside/Linked");
        QFile::link(home() + "/Outside", home() + "/Tree/link to outside");
        QFile::link(home() + "/Tree", home() + "/Tree link");
    }

    SearchRun search(const QString& location)
    {
        SearchRun run;
        LibSearch shell;
        QObject::connect(&shell, &LibSearch::posted, [&run](const QList<FoundLibrary>& found) {
            for (const FoundLibrary& library : found)
                run.libraries.append(library.folder);
            run.found += found;
            ++run.posts;
        });
        shell.setListedFolders([this] {
            return SearchLibraryList::Snapshot{listed, [listed = listed] { return listed; }};
        });
        QObject::connect(&shell, &LibSearch::completed, [&run] { run.completed = true; });
        shell.Execute(location);
        EXPECT_TRUE(waitUntil([&run] { return run.completed; })) << qPrintable(location);
        EXPECT_EQ(shell.foundLibraries, run.libraries.size());
        return run;
    }

    QSet<QString> expected;
    QStringList listed; // the main list's folders
};

TEST_F(LibSearchTest, LibrariesUnderALocation)
{
    const struct {
        const char* what;
        QString location;
        QSet<QString> libraries;
    } cases[] = {
        {"the tree", home() + "/Tree", expected},
        {"with a trailing slash", home() + "/Tree/", expected},
        {"a link as the location is followed", home() + "/Tree link",
         [this] {
             QSet<QString> viaLink;
             for (const QString& path : expected)
                 viaLink.insert(QString(path).replace(home() + "/Tree", home() + "/Tree link"));
             return viaLink;
         }()},
        {"a location that is gone", home() + "/Gone", {}},
        {"a library as the location", home() + "/Tree/Blüten", {home() + "/Tree/Blüten"}},
    };
    for (const auto& c : cases) {
        const SearchRun run = search(c.location);
        const QSet<QString> found(run.libraries.begin(), run.libraries.end());
        EXPECT_EQ(found, c.libraries) << c.what;
        EXPECT_EQ(run.libraries.size(), found.size()) << c.what << ": each library once";
    }
}

// Whether the main list holds a library is answered with the library, from the
// list as it is when find's output comes in.
TEST_F(LibSearchTest, LibrariesInTheMainListAreMarked)
{
    listed = {"/elsewhere", home() + "/Tree/-lead", QString(), home() + "/Tree/Lib A/Inner/"};
    for (const FoundLibrary& library : search(home() + "/Tree").found) {
        EXPECT_EQ(library.inList, library.folder == home() + "/Tree/-lead") << qPrintable(library.folder);
    }
}

// A folder whose path is not valid UTF-8 is judged by the bytes of its path and
// found as any other, and so is whether the main list holds it.
TEST_F(LibSearchTest, FoldersWhoseNamesAreNotUtf8)
{
    const QByteArray bad = makeRawFolder("Raw/Bad \xff\xfe name", "Library", true);
    const QByteArray unlisted = makeRawFolder("Raw/Bad \xff\xfe name", "Other", true);
    makeRawFolder("Raw/Bad \xff\xfe name", "Decoy/AlbumData.xml", false);
    makeRawFolder("Raw/Bad \xff & amp", "Library", true);
    const QString valid = makeLibrary("Raw/Valid");
    listed = {FileName::decode(bad), valid};

    const SearchRun run = search(home() + "/Raw");
    QStringList found;
    for (const FoundLibrary& library : run.found)
        found.append(QStringLiteral("%1 %2").arg(library.folder).arg(library.inList));
    found.sort();
    EXPECT_EQ(found, (QStringList{FileName::decode(bad) + " 1", FileName::decode(unlisted) + " 0", valid + " 1"}));
}

TEST_F(LibSearchTest, FindRunsWithoutAShellAndNeverReadsTheLocationAsAnExpression)
{
    const QStringList command = LibSearch::command("-delete");
    EXPECT_EQ(command.mid(command.size() - 5), (QStringList{"-H", "-delete", "-name", "AlbumData.xml", "-print0"}));
    EXPECT_TRUE(command.first().endsWith("/find") || command.first().endsWith("/stdbuf"));
    EXPECT_TRUE(command.at(command.size() - 6).endsWith("/find"));
}

// After Close nothing of the location is heard: no post and no completion.
TEST_F(LibSearchTest, CloseDropsTheRest)
{
    LibSearch shell;
    int heard = 0;
    QObject::connect(&shell, &LibSearch::posted, [&heard] { ++heard; });
    QObject::connect(&shell, &LibSearch::completed, [&heard] { ++heard; });
    shell.setJudge([](const QString&) { return true; });
    shell.Execute(home() + "/Tree");
    shell.Close();
    EXPECT_FALSE(shell.isSearching());
    settle(500);
    EXPECT_EQ(heard, 0);
}

// A stopped location's candidates are not judged any further: closing the window
// never waits for a whole batch to be read.
TEST_F(LibSearchTest, CloseStopsTheJudging)
{
    std::atomic<int> judged = 0;
    {
        LibSearch shell;
        shell.setJudge([&judged](const QString&) {
            ++judged;
            QThread::msleep(100);
            return true;
        });
        shell.Execute(home() + "/Tree");
        ASSERT_TRUE(waitUntil([&judged] { return judged > 0; }));
        shell.Close();
    }
    EXPECT_LE(judged, 2) << "of " << expected.size() + 1 << " candidates";
}

// Where the system starts no thread to judge on, the main thread judges the candidates
// between its events: the search finds and marks what it does otherwise, and a search
// ended with candidates left waits for none of them.
TEST_F(LibSearchTest, WhereNoThreadStartsTheMainThreadJudges)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    listed = {*expected.cbegin()};
    EXPECT_EXIT(
        {
            leaveNoRoomForThreads();
            {
                int judged = 0;
                LibSearch left;
                left.setJudge([&judged](const QString&) { return ++judged > 0; });
                left.Execute(home() + "/Tree");
                if (!waitUntil([&judged] { return judged > 0; }))
                    _exit(3);
            }
            const SearchRun run = search(home() + "/Tree");
            const bool marked = std::all_of(run.found.cbegin(), run.found.cend(), [this](const FoundLibrary& found) {
                return found.inList == listed.contains(found.folder);
            });
            _exit(run.completed && QSet<QString>(run.libraries.cbegin(), run.libraries.cend()) == expected && marked
                      ? 0
                      : 4);
        },
        ::testing::ExitedWithCode(0), "");
}
