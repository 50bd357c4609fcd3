/*
 * Checks how bundles are read and found: the creator code from PkgInfo, names and versions from
 * the plists, the bundle that holds an executable, the order in which lookup by creator or
 * identifier searches, how searches keep and renew what they read, and launching. The fixture
 * builds stub bundles under the test home through make and keeps each path. TearDown uses those
 * paths to kill stubs that launches left running, and it clears the own bundle, which setOwnBundle
 * sets for the whole process. The cache tests move the fake clock an hour ahead before each case,
 * and a scope guard restores the real clock.
 */
#include "StubBundles.h"
#include "TestHome.h"
#include "framework/Clock.h"
#include "platform/Bundle.h"

#include <QFile>
#include <QScopeGuard>
#include <functional>

namespace {

class Bundles : public TestHome {
protected:
    void TearDown() override
    {
        for (const QString& b : made)
            killStubs(b);
        // Cleared here so that the next test's lookup does not begin at this test's own bundle.
        Bundle::setOwnBundle({});
        TestHome::TearDown();
    }
    QString make(const QString& folder, const StubBundle& stub)
    {
        // The answer is folder/name.app under home(): make("Applications", {.name = "A"}) answers
        // home() + "/Applications/A.app", as the later tests expect.
        made.append(makeStubBundle(home() + "/" + folder, stub));
        return made.last();
    }
    QStringList made;
};

} // namespace

TEST_F(Bundles, CreatorCodeComesFromTheFirstLineOfPkgInfo)
{
    // A PkgInfo gives a creator only when its type is APPL in any letter case. "applspls" answers
    // "spls", text after the first line is ignored, and "FNDRiPho" answers nothing.
    const struct {
        const char* pkgInfo;
        const char* code;
    } cases[] = {
        {"APPLiPho", "iPho"}, {"applspls", "spls"}, {"APPLiDVD\nsecond line", "iDVD"}, {"FNDRiPho", ""}, {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pkgInfo);
        const QString bundle = make("Apps", {.name = "Probe", .pkgInfo = c.pkgInfo});
        // An empty pkgInfo stands for no PkgInfo at all: the file is removed, so this case checks
        // a bundle that lacks one.
        if (!*c.pkgInfo)
            QFile::remove(bundle + "/Contents/PkgInfo");
        EXPECT_EQ(Bundle::creatorCode(bundle), QString::fromLatin1(c.code));
    }
    // A path where no bundle exists answers a null string.
    EXPECT_EQ(Bundle::creatorCode(home() + "/Missing.app"), QString());
}

TEST_F(Bundles, InfoAndVersionPlistsAreRead)
{
    const QString bundle = make("Apps", {.name = "iPhoto",
                                         .creator = "iPho",
                                         .identifier = "com.apple.iPhoto",
                                         .shortVersion = "8.1.2",
                                         .versionPlistVersion = "8.1"});
    EXPECT_EQ(Bundle::identifier(bundle), "com.apple.iPhoto");
    EXPECT_EQ(Bundle::shortVersion(bundle), "8.1.2");
    EXPECT_EQ(Bundle::versionPlistShortVersion(bundle), "8.1");
    EXPECT_EQ(Bundle::executable(bundle), bundle + "/Contents/MacOS/iPhoto");
    EXPECT_EQ(Bundle::displayName(bundle), "iPhoto");
    // A bundle made without a versionPlistVersion answers a null string there.
    const QString plain = make("Apps", {.name = "Plain", .creator = "xxxx"});
    EXPECT_EQ(Bundle::versionPlistShortVersion(plain), QString());
}

TEST_F(Bundles, ExecutablePathsMapToTheirBundle)
{
    // Only an executable directly inside Contents/MacOS of a folder ending in .app maps back. One
    // folder deeper, or a folder without .app, answers null.
    EXPECT_EQ(Bundle::bundleOfExecutable("/A/X.app/Contents/MacOS/x"), "/A/X.app");
    EXPECT_EQ(Bundle::bundleOfExecutable("/A/X.app/Contents/MacOS/sub/x"), QString());
    EXPECT_EQ(Bundle::bundleOfExecutable("/A/X/Contents/MacOS/x"), QString());
    EXPECT_EQ(Bundle::bundleOfExecutable("/usr/bin/x"), QString());
}

TEST_F(Bundles, LookupGoesOwnBundleResourcesHoldingFolderThenHomeApplications)
{
    // The own bundle sits in Install, so Install is the holding folder in the lookup order.
    const QString own = make("Install", {.name = "Shelvana", .creator = "ShvK", .identifier = "org.example.own"});
    Bundle::setOwnBundle(own);
    // The same code in several places: the first place in the order wins.
    const QString inHome = make("Applications", {.name = "iPhoto", .creator = "iPho", .identifier = "id.photo"});
    const QString beside = make("Install", {.name = "iPhoto", .creator = "iPho", .identifier = "id.photo"});
    // This bundle is inside the own bundle's Resources, so ShvM is found here before the copy that
    // sits in Applications.
    const QString inside = make("Install/Shelvana.app/Contents/Resources",
                                {.name = "Shelvana Menu", .creator = "ShvM", .identifier = "id.menu"});
    make("Applications", {.name = "Menu Copy", .creator = "ShvM", .identifier = "id.menu"});
    // A bundle one folder down in Applications is searched; the one at a/b is two folders down and
    // is not.
    const QString nested = make("Applications/iLife", {.name = "iMovie", .creator = "spls", .identifier = "id.movie"});
    make("Applications/a/b", {.name = "iDVD", .creator = "iDVD", .identifier = "id.dvd"});

    // Creator lookup ignores letter case ("shvk" and "SPLS" match), while identifier lookup below
    // does not ("ID.MENU" answers null).
    const struct {
        const char* code;
        QString expected;
    } cases[] = {
        {"ShvK", own},       {"shvk", own},    {"ShvM", inside},
        {"iPho", beside},    {"SPLS", nested}, {"iDVD", QString()} /* two levels down */,
        {"none", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Bundle::findByCreator(QString::fromLatin1(c.code)), c.expected);
    }
    // beside wins over inHome because the holding folder comes before ~/Applications.
    EXPECT_EQ(Bundle::findByIdentifier("id.photo"), beside);
    EXPECT_EQ(Bundle::findByIdentifier("id.menu"), inside);
    EXPECT_EQ(Bundle::findByIdentifier("ID.MENU"), QString());

    // Once the winner is gone, the next place in the order answers, so the earlier answer is not
    // kept past the removal.
    QDir(beside).removeRecursively();
    EXPECT_EQ(Bundle::findByCreator("iPho"), inHome);
}

// Searches keep what they read while it is unchanged: each change below, made after
// a search whose readings were settled, is seen by the next search.
TEST_F(Bundles, ASearchSeesEveryChangeOfWhatItLookedAt)
{
    // The guard clears the fake clock even when an ASSERT leaves the test early.
    const auto restoreClock = qScopeGuard([] { Clock::setFakeRealtimeNs(std::nullopt); });
    Bundle::setOwnBundle(make("Install", {.name = "Shelvana", .creator = "ShvK"}));
    makeDir("Applications/Suite");
    make("Applications", {.name = "Renamed Code", .creator = "xxxx"});
    makeDir("Elsewhere/Linked");
    // Linked leads to a folder that exists; Later leads nowhere until the last case makes its
    // target.
    ASSERT_TRUE(QFile::link(home() + "/Elsewhere/Linked", home() + "/Applications/Linked"));
    ASSERT_TRUE(QFile::link(home() + "/Elsewhere/Later", home() + "/Applications/Later"));

    const struct {
        const char* change;
        const char* code;
        std::function<QString()> make; // answers the path the search finds
    } cases[] = {
        {"a bundle added to a search folder", "add1",
         [&] { return make("Applications", {.name = "A", .creator = "add1"}); }},
        {"a bundle added to a subfolder", "sub1",
         [&] { return make("Applications/Suite", {.name = "B", .creator = "sub1"}); }},
        {"a bundle's PkgInfo written over", "pkg1",
         [&] {
             // The bundle was made with creator xxxx; only its PkgInfo changes, not its path.
             writeFile("Applications/Renamed Code.app/Contents/PkgInfo", "APPLpkg1");
             return home() + "/Applications/Renamed Code.app";
         }},
        {"a bundle added where a link leads", "lnk1",
         [&] {
             make("Elsewhere/Linked", {.name = "C", .creator = "lnk1"});
             return home() + "/Applications/Linked/C.app";
         }},
        {"the folder a link leads to made", "new1",
         [&] {
             make("Elsewhere/Later", {.name = "D", .creator = "new1"});
             return home() + "/Applications/Later/D.app";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Each case adds another hour to what the clock reads, whether fake or real.
        Clock::setFakeRealtimeNs(Clock::realtimeNs() + qint64(3600) * 1000000000);
        // The code is asked twice before the change, so the second answer comes from what the
        // first search kept, and the change must still be seen after that.
        ASSERT_EQ(Bundle::findByCreator(c.code), QString());
        ASSERT_EQ(Bundle::findByCreator(c.code), QString()) << "answered again";
        const QString made = c.make();
        EXPECT_EQ(Bundle::findByCreator(c.code), made);
    }
}

TEST_F(Bundles, LaunchStartsTheExecutableWithItsDocuments)
{
    // stubLaunches answers the documents each start of the stub received.
    const QString bundle = make("Applications", {.name = "iPhoto", .creator = uniqueCreatorCode()});
    // The third document holds shell characters; the stub must receive each document as written,
    // one per argument.
    const QStringList documents = {home() + "/Pictures/My Library", "second doc", "$HOME;|x"};
    ASSERT_TRUE(Bundle::launch(bundle, documents));
    // launch answers before the stub has started, so the test waits for its record.
    ASSERT_TRUE(waitUntil([&] { return !stubLaunches(bundle).isEmpty(); }));
    EXPECT_EQ(stubLaunches(bundle).first(), documents);
}

TEST_F(Bundles, LaunchOfARunningApplicationWithoutDocumentsStartsNoSecondCopy)
{
    const QString bundle = make("Applications", {.name = "iPhoto", .creator = uniqueCreatorCode()});
    ASSERT_TRUE(Bundle::launch(bundle));
    ASSERT_TRUE(waitUntil([&] { return stubLaunches(bundle).size() == 1; }));
    // The application is running and no documents are given: launch answers true, yet the count
    // stays at one until the launch with documents makes a second start.
    EXPECT_TRUE(Bundle::launch(bundle));
    EXPECT_TRUE(Bundle::launch(bundle, {"doc"})); // documents go to a new start
    ASSERT_TRUE(waitUntil([&] { return stubLaunches(bundle).size() == 2; }));
    // Had the launch without documents started a copy, the second record would be empty rather
    // than {"doc"}.
    EXPECT_EQ(stubLaunches(bundle).last(), QStringList{"doc"});
}

TEST_F(Bundles, LaunchFailsWithoutAnExecutable)
{
    const QString bundle = make("Applications", {.name = "Broken", .creator = "brkn"});
    // The stub's executable is named after the bundle, Contents/MacOS/Broken.
    QFile::remove(bundle + "/Contents/MacOS/Broken");
    EXPECT_FALSE(Bundle::launch(bundle));
}

// Within one look, each answer is the one the look gave first, whatever changed
// meanwhile; a search after the look sees the change.
TEST_F(Bundles, OneLookAnswersAsItFirstDidAndTheNextSeesWhatChangedMeanwhile)
{
    const auto restoreClock = qScopeGuard([] { Clock::setFakeRealtimeNs(std::nullopt); });
    const QString own = make("Install", {.name = "Shelvana", .creator = "ShvK", .shortVersion = "1.0"});
    Bundle::setOwnBundle(own);
    make("Applications", {.name = "Renamed Code", .creator = "xxxx"});
    // The third case remakes the own bundle in place with version 2.0, which writes its Info.plist
    // over.
    const struct {
        const char* change;
        std::function<QString()> ask;
        std::function<void()> make;
        QString before, after;
    } cases[] = {
        {"a bundle added to a search folder", [] { return Bundle::findByCreator("add2"); },
         [&] { make("Applications", {.name = "A", .creator = "add2"}); }, QString(), home() + "/Applications/A.app"},
        {"a bundle's PkgInfo written over", [] { return Bundle::findByCreator("pkg2"); },
         [&] { writeFile("Applications/Renamed Code.app/Contents/PkgInfo", "APPLpkg2"); }, QString(),
         home() + "/Applications/Renamed Code.app"},
        {"the own Info.plist written over", [&] { return Bundle::shortVersion(own); },
         [&] { make("Install", {.name = "Shelvana", .creator = "ShvK", .shortVersion = "2.0"}); }, "1.0", "2.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        Clock::setFakeRealtimeNs(Clock::realtimeNs() + qint64(3600) * 1000000000);
        {
            // While look exists, each answer repeats the first reading.
            const Bundle::SameLook look;
            ASSERT_EQ(c.ask(), c.before);
            c.make();
            // A look nested inside the first answers as the first did, rather than reading anew.
            const Bundle::SameLook inner;
            EXPECT_EQ(c.ask(), c.before) << "within the look";
        }
        // Once both looks have ended, the next ask reads anew.
        EXPECT_EQ(c.ask(), c.after) << "after the look";
    }
}
