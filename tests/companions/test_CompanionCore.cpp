// The companions' shared core against the files the main program writes.
#include "../locking/Version1Record.h"
#include "CompanionFixture.h"
#include "StubBundles.h"
#include "companions/core/AppControl.h"
#include "companions/core/ApplicationPaths.h"
#include "companions/core/CompanionPrefs.h"
#include "companions/core/CurrentLibraries.h"
#include "companions/core/LibraryAccess.h"
#include "companions/core/LibraryOpening.h"
#include "core/MainModulePrefs.h"
#include "core/PrefsFile.h"
#include "framework/FileCalls.h"
#include "locking/PasswordRecord.h"
#include "platform/CFPreferencesMBS.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <optional>
#include <utility>

#include <cerrno>

using namespace MainModule;
using SvPrefsLines::Line;

namespace {

// The fixture adds one helper that builds every kind of library entry, on top of
// CompanionFixture's home and file helpers.
class CompanionCore : public CompanionFixture {
protected:
    struct Entries {
        QString library, toLibrary, toGone, chained, link;
    };
    // In the folder: aliases of a library, of one whose folder is gone and (in
    // "chain") of the first alias, and a symbolic link to the library.
    Entries entriesIn(const QString& folder)
    {
        Entries made;
        made.library = makeDir("Pictures/Trip");
        const QString gone = makeDir("Pictures/Gone");
        const QString entries = makeDir(folder);
        made.toLibrary = aliasTo(made.library, entries);
        made.toGone = aliasTo(gone, entries);
        // The folder is removed only after its alias is made, so toGone points at a target that no
        // longer exists.
        QDir(gone).removeRecursively();
        // The alias of the alias is kept in its own folder, so it never sits beside the entries it
        // resolves through.
        made.chained = aliasTo(made.toLibrary, makeDir("chain"));
        made.link = entries + "/link";
        QFile::link(made.library, made.link);
        return made;
    }
};

void storeValue(const QString& domain, const QString& key, const QVariant& value)
{
    // ASSERT_TRUE in this void helper returns only from the helper on failure; the calling test
    // records the failure and goes on.
    CFPreferencesMBS::SetAppValue(key, value, domain);
    ASSERT_TRUE(CFPreferencesMBS::AppSynchronize(domain));
}

// Opens the library as the companions do and waits until the opening is over; told
// gets what the user is told.
LibraryOpening::Outcome opened(const QString& iPhoto, const QString& alias, int quitLimitMs, QString* told = nullptr)
{
    // Filled once by the completion callback. The QObject on the stack serves as the callback's
    // context for the length of this call.
    std::optional<std::pair<LibraryOpening::Outcome, QString>> result;
    QObject context;
    LibraryOpening::launchiPhotoWithLibraryAtPath(iPhoto, alias, quitLimitMs, &context,
                                                  [&result](LibraryOpening::Outcome outcome, const QString& error) {
                                                      result = {outcome, error};
                                                  });
    // waitUntil polls until the callback has fired. If it never fires, the answer falls back to
    // StillRunning and told is left empty.
    EXPECT_TRUE(waitUntil([&result] { return result.has_value(); }));
    if (told)
        *told = result ? result->second : QString();
    return result ? result->first : LibraryOpening::Outcome::StillRunning;
}

} // namespace

// The lines the main program writes at quit, read by the companions, which count
// from 0 where the main program counts from 1.
TEST_F(CompanionCore, ReadsTheLinesThatPrefsFileWrites)
{
    // Each case pairs a main-program variable with its Line and the companions' 0-based index;
    // iPhoto, for example, is read at index 2.
    const QString apps = makeDir("Applications");
    const struct {
        const char* what;
        FolderItem* variable;
        Line line;
        int companionIndex;
    } cases[] = {
        {"iPhoto", &iPhotoApp, Line::IPhotoApp, 2},
        {"iMovie", &iMovieApp, Line::IMovieApp, 3},
        {"iDVD", &iDVDApp, Line::IDVDApp, 29},
        {"iWeb", &iWebApp, Line::IWebApp, 40},
        {"Aperture", &apertureApp, Line::ApertureApp, 47},
    };
    // Non-ASCII names check that the paths pass intact through the file's encoding.
    for (const auto& c : cases)
        *c.variable = FolderItem(makeDir(QStringLiteral("Applications/%1 Ünï.app").arg(c.what)));
    registerOnQuitLib = listFolder + "/Trip: Ünï";
    // The lines come from PrefsFile with a default window state and are saved where the companions
    // read them.
    QStringList lines = PrefsFile::write(PrefsWindowState());
    ASSERT_TRUE(PrefsFile::save(FolderItem(CompanionPrefs::prefsFilePath()), lines));

    for (const auto& c : cases) {
        // Reading by index and reading by Line must both give the stored path.
        EXPECT_EQ(CompanionPrefs::readPrefsLine(c.companionIndex), apps + "/" + c.what + " Ünï.app") << c.what;
        EXPECT_EQ(CompanionPrefs::readLine(c.line), c.variable->posixPath()) << c.what;
    }
    // Index 46 holds the library registered at quit, also read through the main program's own
    // getter below.
    EXPECT_EQ(CompanionPrefs::readPrefsLine(46), registerOnQuitLib);
    EXPECT_EQ(getReisterOnQuitLibFromShelvanasPrefs(), registerOnQuitLib);
    // The file ends with a carriage return, so index 48 is the empty piece after it.
    EXPECT_EQ(CompanionPrefs::readPrefsLine(48), "") << "the piece after the last carriage return";
    // These are shared variables, so they are cleared for the tests that follow.
    for (const auto& c : cases)
        *c.variable = FolderItem();
    registerOnQuitLib.clear();
}

TEST_F(CompanionCore, FilesThatAreNoPrefsReadAsEmptyLines)
{
    // The file starts with a valid line but is 2 MiB long, and still must read as all empty.
    QByteArray huge = "/Applications/iPhoto.app\r";
    huge += QByteArray(2 * 1024 * 1024, 'x');
    const struct {
        const char* what;
        std::optional<QByteArray> bytes;
        QString line0, line2;
    } cases[] = {
        {"missing", std::nullopt, "", ""},
        {"empty", QByteArray(), "", ""},
        {"carriage returns", "a\rb\r/x/iPhoto.app\r", "a", "/x/iPhoto.app"},
        {"line feeds only: one line", "a\nb\n/x/iPhoto.app\n", "a\nb\n/x/iPhoto.app\n", ""},
        {"CR LF: the feed starts the next line", "a\r\nb\r\nc\r\n", "a", "\nc"},
        {"not UTF-8", "a\rb\r/x/iPh\xf6to.app\r", "", ""},
        {"huge", huge, "", ""},
    };
    for (const auto& c : cases) {
        QFile::remove(CompanionPrefs::prefsFilePath());
        if (c.bytes)
            writePrefs(*c.bytes);
        EXPECT_EQ(CompanionPrefs::readPrefsLine(0), c.line0) << c.what;
        EXPECT_EQ(CompanionPrefs::readPrefsLine(2), c.line2) << c.what;
        EXPECT_EQ(CompanionPrefs::readPrefsLine(-1), "") << c.what;
        EXPECT_EQ(CompanionPrefs::readPrefsLine(1000), "") << c.what;
    }
}

TEST_F(CompanionCore, ApplicationsFromTheLinesOrByIdentifier)
{
    const QString apps = makeDir("Applications");
    // Two bundles share iPhoto's identifier; the impostor has another identifier, so only a stored
    // path to a real iPhoto bundle is kept.
    const QString iPhoto = makeStubBundle(apps,
                                          {.name = "iPhoto", .creator = "iPho", .identifier = "com.apple.iPhoto"});
    const QString other = makeStubBundle(home() + "/Elsewhere",
                                         {.name = "iPhoto", .creator = "iPho", .identifier = "com.apple.iPhoto"});
    const QString impostor = makeStubBundle(home() + "/Elsewhere",
                                            {.name = "Impostor", .creator = "xxxx", .identifier = "com.example.x"});
    const struct {
        const char* what;
        QString line;
        QString found;
    } cases[] = {
        {"no line: located", "", iPhoto},
        {"stored bundle with the identifier wins", other, other},
        {"home-relative stored bundle", "~/Elsewhere/iPhoto.app", other},
        {"another application in its place: located", impostor, iPhoto},
        {"a path that names nothing: located", "/nowhere/iPhoto.app", iPhoto},
    };
    for (const auto& c : cases) {
        // Two leading carriage returns put the path at index 2, iPhoto's line.
        writePrefs(QByteArray("\r\r") + c.line.toUtf8() + "\r");
        ApplicationPaths paths;
        // With the IPhotoOnly scope, the iMovie path must keep this value.
        paths.pathForAppiMovie = "untouched";
        paths.setiAppsFromShelvanasPrefs(ApplicationPaths::Scope::IPhotoOnly);
        // The stored bundle wins when it has the identifier, and "~" is expanded. Otherwise iPhoto
        // is located, which finds the copy in Applications.
        EXPECT_EQ(paths.pathForAppiPhoto, c.found) << c.what;
        EXPECT_EQ(paths.pathForAppiMovie, "untouched") << c.what;
    }
    // Without locating, a bundle with the wrong identifier gives nothing, and an empty identifier
    // gives nothing even with locating.
    EXPECT_EQ(validateApp("com.apple.iPhoto", impostor, false), "") << "no locating: nothing";
    EXPECT_EQ(validateApp("", iPhoto, true), "");
}

// iMovie: its four identifiers at the stored path first, then located in the same order.
TEST_F(CompanionCore, IMovieTakesTheFirstOfEightTries)
{
    const QString stored = home() + "/Stored";
    const QString apps = makeDir("Applications");
    const auto bundle = [](const QString& folder, const char* name, const char* identifier) {
        return makeStubBundle(folder, {.name = name, .creator = "spls", .identifier = identifier});
    };
    const struct {
        const char* what;
        std::function<QString()> make; // answers the path to store
        QString expectedName;          // "" for nothing found
        QString expectedFolder;
    } cases[] = {
        {"stored iMovie 7",
         [&] {
             // iMovie8 exists in Applications, but the stored iMovie 7 is tried first and wins.
             bundle(apps, "iMovie8", "com.apple.iMovie8");
             return bundle(stored, "iMovie7", "com.apple.iMovie7");
         },
         "iMovie7", stored},
        {"stored iMovie HD", [&] { return bundle(stored, "iMovieHD", "com.apple.iMovie"); }, "iMovieHD", stored},
        {"stored bundle of another app: first identifier located",
         [&] {
             // Both iMovieApp and iMovie7 are in Applications with the stored bundle rejected, and
             // iMovie7 is found, so its identifier comes earlier in the order.
             bundle(apps, "iMovieApp", "com.apple.iMovieApp");
             bundle(apps, "iMovie7", "com.apple.iMovie7");
             return bundle(stored, "Other", "com.example.other");
         },
         "iMovie7", apps},
        {"none anywhere", [&] { return QString(); }, "", ""},
    };
    for (const auto& c : cases) {
        // Both folders are emptied so that no bundle from an earlier case is found.
        QDir(apps).removeRecursively();
        QDir(stored).removeRecursively();
        const QString path = c.make();
        // Three carriage returns put the path at index 3, iMovie's line.
        writePrefs(QByteArray("\r\r\r") + path.toUtf8() + "\r");
        ApplicationPaths paths;
        paths.setiAppsFromShelvanasPrefs();
        const QString expected = c.expectedName.isEmpty() ? QString()
                                                          : c.expectedFolder + "/" + c.expectedName + ".app";
        EXPECT_EQ(paths.pathForAppiMovie, expected) << c.what;
    }
}

TEST_F(CompanionCore, AliasesResolveToTheirTargets)
{
    // Structured binding unpacks the five paths in the order of Entries' fields.
    const auto [library, toLibrary, toGone, chained, link] = entriesIn("aliases");
    const QString plain = writeFile("plain.txt", "x");
    const struct {
        const char* what;
        QString path, target;
    } cases[] = {
        {"alias of a folder", toLibrary, library},
        {"alias of an alias", chained, library},
        {"symbolic link", link, library},
        {"alias whose target was deleted", toGone, ""},
        {"plain file: itself", plain, plain},
        {"folder: itself", library, library},
        {"missing path: itself", home() + "/none", home() + "/none"},
        {"no path", "", ""},
    };
    // An alias of a deleted target resolves to "", while a plain file, a folder or a missing path
    // resolves to itself.
    for (const auto& c : cases)
        EXPECT_EQ(resolveAliasForPath(c.path), c.target) << c.what;
}

// Protected exactly when the entry has a non-empty record; a record that cannot be
// read still protects, and matches nothing.
TEST_F(CompanionCore, RecordsDecideProtectionAndMatching)
{
    const QString library = makeDir("Pictures/Trip");
    // The same password is wrapped in one layer and in three; both must match.
    const QString v1Once = version1Record("Secret", 1);
    const QString v1Three = version1Record("Secret", 3);
    const struct {
        const char* what;
        std::optional<QByteArray> record; // nullopt: none written
        bool isProtected;
        bool matchesSecret;
    } cases[] = {
        {"no record", std::nullopt, false, false},
        {"empty record", QByteArray(), false, false},
        {"01, one layer", v1Once.toLatin1(), true, true},
        {"01, three layers", v1Three.toLatin1(), true, true},
        {"02", PasswordRecord::make("Secret").toLatin1(), true, true},
        {"unknown version", "03" + v1Once.mid(2).toLatin1(), true, false},
        {"corrupt 01", "0151!!!!", true, false},
        {"corrupt 02", "02$argon2id$v=19$garbage", true, false},
        {"cut at 199 bytes", version1Record("Secret-password-19c", 8).left(199).toLatin1(), true, false},
        {"long record read whole", version1Record("Secret-password-19c", 8).toLatin1(), true, false},
        {"oversized", QByteArray(100 * 1024, 'A'), true, false},
    };
    for (const auto& c : cases) {
        // Each case gets its own entries folder, named after the case, so no record carries over
        // from an earlier case.
        const QString alias = aliasTo(library, makeDir(QStringLiteral("entries/%1").arg(c.what)));
        if (c.record)
            protect(alias, *c.record);
        const LibraryPassword password = LibraryPassword::read(alias);
        EXPECT_EQ(password.isProtected(), c.isProtected) << c.what;
        EXPECT_EQ(password.matches("Secret"), c.matchesSecret) << c.what;
        // The password comparison is case-sensitive, and the empty password never matches, in
        // every case.
        EXPECT_FALSE(password.matches("secret")) << c.what << ": letter case counts";
        EXPECT_FALSE(password.matches("")) << c.what;
    }
    // A record cut at 199 bytes fails to match (see the cases), but the whole long record must
    // match its own password.
    const QString long19 = aliasTo(library, makeDir("entries/long"));
    protect(long19, version1Record("Secret-password-19c", 8).toLatin1());
    EXPECT_TRUE(LibraryPassword::read(long19).matches("Secret-password-19c"))
        << "a record over 199 bytes is read whole";
    EXPECT_FALSE(LibraryPassword::read(home() + "/none").isProtected());

    // The record lives with the entry, so a library that is gone stays protected,
    // whether its entry is an alias file or a symbolic link.
    const QString goneLibrary = makeDir("Pictures/Gone");
    // One alias and one symbolic link are protected, and then the library is deleted.
    const QString goneAlias = aliasTo(goneLibrary, makeDir("entries/gone"));
    const QString goneLink = makeDir("entries/gone") + "/Gone link";
    ASSERT_TRUE(QFile::link(goneLibrary, goneLink));
    for (const QString& gone : {goneAlias, goneLink})
        protect(gone, PasswordRecord::make("Secret").toLatin1());
    ASSERT_TRUE(QDir(goneLibrary).removeRecursively());
    for (const QString& gone : {goneAlias, goneLink}) {
        // The target no longer resolves, yet the record on the entry still protects and still
        // matches.
        EXPECT_EQ(resolveAliasForPath(gone), QString()) << qPrintable(gone);
        EXPECT_TRUE(LibraryPassword::read(gone).isProtected()) << qPrintable(gone);
        EXPECT_TRUE(LibraryPassword::read(gone).matches("Secret")) << qPrintable(gone);
    }
}

TEST_F(CompanionCore, ADamagedSidecarKeepsTheLibraryLocked)
{
    const QString entry = writeFile("entries/Trip", "");
    // The explicit length keeps the embedded zero bytes, which a plain const char* constructor
    // would stop at. The sidecar beside the entry cannot be parsed.
    writeFile("entries/._Trip",
              QByteArray("\x00\x05\x16\x07 not a sidecar", sizeof("\x00\x05\x16\x07 not a sidecar") - 1));
    const LibraryPassword password = LibraryPassword::read(entry);
    // A sidecar that cannot be read counts as protected but matches no password.
    EXPECT_TRUE(password.isProtected());
    EXPECT_FALSE(password.matches("Secret"));
    EXPECT_EQ(resolveAliasForPath(entry), entry) << "no alias flag readable: the path itself";
}

// The menu reads an entry once for both its target and its record: the same
// answers as reading each on its own.
TEST_F(CompanionCore, OneReadOfAnEntryAnswersAsTwo)
{
    const auto [library, toLibrary, toGone, chained, link] = entriesIn("entries");
    const QString protectedAlias = aliasTo(library, makeDir("protected"));
    protect(protectedAlias, PasswordRecord::make("Secret").toLatin1());
    protect(link, PasswordRecord::make("Secret").toLatin1());
    const QString damaged = writeFile("damaged/Trip", "");
    writeFile("damaged/._Trip",
              QByteArray("\x00\x05\x16\x07 not a sidecar", sizeof("\x00\x05\x16\x07 not a sidecar") - 1));
    const QString plain = writeFile("plain.txt", "x");
    // Every kind of entry, including the damaged one, a missing path and an empty path, must give
    // the same answers from one read as from the two separate reads.
    for (const QString& path :
         {toLibrary, toGone, chained, link, protectedAlias, damaged, plain, library, home() + "/none", QString()}) {
        const LibraryEntryFile entry = LibraryEntryFile::read(path);
        EXPECT_EQ(entry.target, resolveAliasForPath(path)) << qPrintable(path);
        EXPECT_EQ(entry.password.isProtected(), LibraryPassword::read(path).isProtected()) << qPrintable(path);
        EXPECT_EQ(entry.password.matches("Secret"), LibraryPassword::read(path).matches("Secret")) << qPrintable(path);
    }
    // Direct checks ensure that the agreement is not merely two empty answers.
    EXPECT_EQ(LibraryEntryFile::read(protectedAlias).target, library);
    EXPECT_TRUE(LibraryEntryFile::read(link).password.matches("Secret"));
}

TEST_F(CompanionCore, CurrentLibrariesReadBothUrlForms)
{
    // The ampersand, spaces and brackets test that percent-encoding is decoded on the way back.
    const QString library = makeDir("Pictures/Trip & Fun [1]");
    const struct {
        const char* what;
        QVariant value;
        QString library;
    } cases[] = {
        {"file://localhost",
         QStringList{"file://localhost" + QString(QUrl::toPercentEncoding(library, "/")) + "/AlbumData.xml"}, library},
        {"file:///", QStringList{"file://" + QString(QUrl::toPercentEncoding(library, "/")) + "/AlbumData.xml"},
         library},
        {"empty array", QStringList{}, ""},
        {"no array", QStringLiteral("file:///x/AlbumData.xml"), ""},
        {"another host", QStringList{"file://server/x/AlbumData.xml"}, ""},
    };
    for (const auto& c : cases) {
        storeValue("com.apple.iApps", "iPhotoRecentDatabases", c.value);
        EXPECT_EQ(CurrentLibraries::getCurrentiAppsLibrary(), c.library) << c.what;
    }
    // Writing must succeed, and reading gives back the library folder, not the AlbumData.xml path.
    ASSERT_TRUE(CurrentLibraries::setCurrentiAppsLibrary(library + "/AlbumData.xml"));
    EXPECT_EQ(CurrentLibraries::getCurrentiAppsLibrary(), library) << "read back what was written";

    const struct {
        const char* what;
        QVariant value;
        QString library;
    } roots[] = {
        {"plain", library, library},
        {"trailing slash", library + "/", library},
        {"home-relative", QStringLiteral("~/Pictures/Trip & Fun [1]"), library},
        {"missing", QVariant(), ""},
        {"not text", 5, ""},
    };
    for (const auto& c : roots) {
        storeValue("com.apple.iPhoto", "RootDirectory", c.value);
        storeValue("com.apple.Aperture", "LibraryPath", c.value);
        EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), c.library) << c.what;
        EXPECT_EQ(CurrentLibraries::getCurrentApertureLibrary(), c.library) << c.what;
    }
}

TEST_F(CompanionCore, AFailedWriteAnswersFalse)
{
    const QString library = makeDir("Pictures/Trip");
    setRootDirectory("/old");
    // The domain file is made owner-read-only, so the write must answer false and "/old" must
    // remain.
    QFile::setPermissions(home() + "/Library/Preferences/com.apple.iPhoto.plist", QFile::ReadOwner);
    EXPECT_FALSE(CurrentLibraries::setCurrentiPhotoLibrary(library)) << "a locked domain file is not written";
    EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), "/old");
    // An empty library path is also refused.
    EXPECT_FALSE(CurrentLibraries::setCurrentiPhotoLibrary(""));
}

class CompanionApps : public CompanionFixture {
protected:
    // Each test starts with a stub iPhoto, and keeps its display name and bundle path.
    void SetUp() override
    {
        CompanionFixture::SetUp();
        makeIPhoto();
        name = iPhotoName;
        bundle = iPhoto;
    }
    QString name, bundle;
};

TEST_F(CompanionApps, RunningQuitAndLaunchByName)
{
    EXPECT_EQ(AppControl::displayNameForApp(bundle), name);
    EXPECT_FALSE(AppControl::isAppRunning(name));
    // Quitting an app that is not running answers true and sends no quit request.
    EXPECT_TRUE(AppControl::quitNamedApp(name)) << "not running: nothing to do";
    EXPECT_EQ(stubQuitRequests(bundle), 0);
    EXPECT_FALSE(AppControl::isAppRunning(""));

    ASSERT_TRUE(AppControl::launchAppAtPath(bundle));
    // Launching is asynchronous, so the test waits until the stub has logged its start and is seen
    // running.
    ASSERT_TRUE(waitUntil([&] { return !stubLaunches(bundle).isEmpty() && AppControl::isAppRunning(name); }));
    EXPECT_FALSE(AppControl::isAppRunning(name.toLower())) << "letter case counts";
    QList<qint64> asked;
    // With a limit of 10,000 ms, the quit must finish and report exactly one process asked to
    // quit.
    EXPECT_TRUE(AppControl::quitAndWait(name, 10'000, &asked));
    EXPECT_EQ(asked.size(), 1);
    EXPECT_FALSE(AppControl::isAppRunning(name));
    EXPECT_FALSE(AppControl::launchAppAtPath(""));
}

// Opening a library: a library that is not found, or a domain that cannot be
// written, leaves iPhoto alone; a running iPhoto is quit first; RootDirectory is
// written only once it has gone; a write that fails then (iPhoto locked its domain as
// it quit, or the disk filled) starts nothing and says why, and that iPhoto was quit;
// one that refuses to go leaves everything as it was.
TEST_F(CompanionApps, OpeningALibraryWaitsForIPhotoToGo)
{
    const QString library = makeDir("Pictures/Trip");
    const QString alias = aliasTo(library, listFolder);
    const QString gone = aliasTo(makeDir("Pictures/Gone"), listFolder);
    QDir(home() + "/Pictures/Gone").removeRecursively();
    const QString preferences = home() + "/Library/Preferences";
    // The %1 is filled with the reason, such as the strerror text or "the file is locked".
    const QString failure = "iPhoto cannot be given \"Trip\": \"" + preferences
                          + "/com.apple.iPhoto.plist\" could not be written: %1.";
    using Outcome = LibraryOpening::Outcome;
    using Call = FileCalls::Call;
    const struct {
        const char* what;
        bool running;
        int quitDelayMs; // < 0: refuses
        QString aliasPath;
        Outcome outcome;
        QString rootDirectory;
        int launches;                  // starts of the stub after the one the test made
        int error = 0;                 // the preferences folder's calls fail with it
        QList<Call> failingCalls = {}; // those calls
        bool lockedAsItQuits = false;
    } cases[] = {
        {"not running", false, 0, alias, Outcome::Launched, library, 1},
        {"running: quit first", true, 300, alias, Outcome::Launched, library, 1},
        {"library gone: iPhoto left running", true, 0, gone, Outcome::NotFound, "/old", 0},
        {"no alias: its own path", false, 0, library, Outcome::NotFound, "/old", 0},
        {"read-only preferences: iPhoto left running",
         true,
         0,
         alias,
         Outcome::Refused,
         "/old",
         0,
         EACCES,
         {Call::Create, Call::Write}},
        {"disk full: iPhoto left running", true, 0, alias, Outcome::Refused, "/old", 0, ENOSPC, {Call::Write}},
        {"the new file not put in place after the quit: not started",
         true,
         300,
         alias,
         Outcome::NotWritten,
         "/old",
         0,
         ENOSPC,
         {Call::Rename}},
        {"locked by iPhoto as it quit: not started", true, 300, alias, Outcome::Refused, "/old", 0, 0, {}, true},
    };
    const QString domain = preferences + "/com.apple.iPhoto.plist";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        killStubs(bundle);
        QFile::remove(bundle + "/Contents/Resources/launches.log");
        // Each case starts with a writable domain, RootDirectory "/old", and no stub running.
        QFile::setPermissions(domain, QFile::ReadOwner | QFile::WriteOwner);
        setRootDirectory("/old");
        // Only the last case makes the stub lock the domain file as it quits.
        lockAtQuit(bundle, c.lockedAsItQuits ? domain : QString());
        // A 300 ms delay makes the stub slow to quit, so the opening really has to wait; a
        // negative delay makes it refuse.
        setStubQuitDelay(bundle, c.quitDelayMs);
        if (c.running) {
            ASSERT_TRUE(startStub(bundle, {"x"}));
        }
        // The count includes the test's own start of the stub, so only starts made by the opening
        // are compared.
        const int before = int(stubLaunches(bundle).size());
        // Only the listed calls fail, and only inside the preferences folder.
        FileCalls::setFault([&](Call call, const QString& path) {
            return c.failingCalls.contains(call) && FileCalls::folderOf(path) == preferences ? c.error : 0;
        });
        QString told;
        EXPECT_EQ(opened(bundle, c.aliasPath, AppControl::quitWaitLimitMs, &told), c.outcome);
        FileCalls::setFault({});
        // iPhoto is asked to quit only when it was running and the opening got past its first
        // write check: Launched, NotWritten or the lock case. Disk full refuses before quitting.
        const bool quitAsked =
            c.running && (c.outcome == Outcome::Launched || c.outcome == Outcome::NotWritten || c.lockedAsItQuits);
        // A file the folder refuses to make names the folder.
        const QString refusing = c.failingCalls.contains(Call::Create) ? FileCalls::realPath(preferences) + ": "
                                                                       : QString();
        const QString reason = c.error           ? refusing + qt_error_string(c.error)
                             : c.lockedAsItQuits ? "the file is locked"
                                                 : QString();
        // In the Rename case, for example, the message ends with the ENOSPC text and then " iPhoto
        // was quit and is not started again."
        const QString leftQuit = quitAsked && c.outcome != Outcome::Launched
                                   ? QString(" iPhoto was quit and is not started again.")
                                   : QString();
        EXPECT_EQ(told, reason.isEmpty() ? QString() : failure.arg(reason) + leftQuit);
        EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), c.rootDirectory);
        // The wait's result is ignored, and the exact count is checked next. When no launch is
        // expected, the wait ends at once.
        waitUntil([&] { return stubLaunches(bundle).size() >= before + c.launches; });
        EXPECT_EQ(stubLaunches(bundle).size(), before + c.launches);
        // iPhoto is running afterwards only if the opening started it, or if it was running and
        // was never asked to quit.
        EXPECT_EQ(AppControl::isAppRunning(name), c.launches > 0 || (c.running && !quitAsked));
        EXPECT_EQ(stubQuitRequests(bundle), quitAsked ? 1 : 0);
    }
    // The lock and the permissions are restored for the tests that follow.
    lockAtQuit(bundle, {});
    QFile::setPermissions(domain, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(CompanionApps, AnIPhotoThatRefusesToQuitStopsEverything)
{
    const QString alias = aliasTo(makeDir("Pictures/Trip"), listFolder);
    setRootDirectory("/old");
    // A delay of -1 makes the stub refuse every quit request.
    setStubQuitDelay(bundle, -1);
    ASSERT_TRUE(startStub(bundle, {"x"}));
    EXPECT_FALSE(AppControl::quitAndWait(name, 300));
    // The opening stops at StillRunning: RootDirectory stays "/old", and the only start is the
    // test's own.
    EXPECT_EQ(opened(bundle, alias, 300), LibraryOpening::Outcome::StillRunning);
    EXPECT_TRUE(AppControl::isAppRunning(name));
    EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), "/old");
    EXPECT_EQ(stubLaunches(bundle).size(), 1);
}
