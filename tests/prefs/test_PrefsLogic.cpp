// The parts of the preferences and the version check that need no window: page
// stepping, range rules, reading the version reply, the register-on-quit rows and
// the saved-preferences step.
#include "TestHome.h"
#include "framework/FileCalls.h"
#include "library/SavedIPhotoPrefs.h"
#include "prefs/PrefsPages.h"
#include "prefs/RegisterOnQuitRows.h"
#include "prefs/SavedPrefsStep.h"
#include "prefs/VersionReply.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>

using VersionReply::Outcome;

// PrefsPages::stepped is expected to move one page in the given direction, skip every page whose
// flag in enabled is false and wrap round at both ends. When no other page is enabled, as in
// onlyOne, it returns the current page unchanged.
TEST(PrefsPages, ArrowsStepOverDisabledPagesAndGoRound)
{
    const QList<bool> allOn(6, true);
    // Only the last of the six pages is off here. So going forward from page 4 wraps to 0, going
    // back from page 0 lands on 4, and page 5 is passed over both ways.
    const QList<bool> shvMenuOff = {true, true, true, true, true, false};
    const QList<bool> onlyOne = {false, false, true, false, false, false};
    const struct {
        const char* what;
        int current, direction;
        QList<bool> enabled;
        int expected;
    } cases[] = {
        {"next", 2, 1, allOn, 3},
        {"previous", 2, -1, allOn, 1},
        {"last to first", 5, 1, allOn, 0},
        {"first to last", 0, -1, allOn, 5},
        {"over a disabled last page", 4, 1, shvMenuOff, 0},
        {"back over a disabled last page", 0, -1, shvMenuOff, 4},
        {"nothing else enabled", 2, 1, onlyOne, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrefsPages::stepped(c.current, c.direction, c.enabled), c.expected) << c.what;
}

// inRangeOr(value, low, high, fallback) keeps a value inside low..high, both ends included, and
// otherwise gives the fallback. With 0..2 and fallback 1, the values 0 and 2 stay, while 3, -1 and
// 99 all become 1.
TEST(PrefsPages, OutOfRangeValuesFallBack)
{
    const struct {
        int value, expected;
    } cases[] = {{0, 0}, {2, 2}, {3, 1}, {-1, 1}, {99, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(PrefsPages::inRangeOr(c.value, 0, 2, 1), c.expected) << c.value;
}

// evaluate takes the exit code, the output and the running release, 138 here, and compares field 2
// of the '~'-separated reply with that release. Only 139 is Newer. The values 138 and 100, a
// dotted 1.4.0, a missing or non-numeric field and an empty reply all count as UpToDate. Any
// nonzero exit code is a Failure. A reply holding the timed-out text is also a Failure, even
// though its field 2, 200, is higher.
TEST(VersionReply, OutcomeOfEachAnswer)
{
    const struct {
        const char* what;
        int exitCode;
        QByteArray output;
        Outcome expected;
    } cases[] = {
        {"newer", 0, "Shelvana~139~notes", Outcome::Newer},
        {"same release", 0, "Shelvana~138~", Outcome::UpToDate},
        {"older release", 0, "x~100", Outcome::UpToDate},
        {"dotted release", 0, "Shelvana~1.4.0~", Outcome::UpToDate},
        {"no field 2", 0, "139", Outcome::UpToDate},
        {"not a number", 0, "a~beta~", Outcome::UpToDate},
        {"empty", 0, "", Outcome::UpToDate},
        {"server error or no server", 22, "", Outcome::Failure},
        {"curl missing", -1, "", Outcome::Failure},
        {"timed out text", 0, "x~200~Operation Timed Out!", Outcome::Failure},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionReply::evaluate(c.exitCode, c.output, 138), c.expected) << c.what;
}

// releaseNumber skips leading blanks and reads only the number at the front of field 2: '139abc'
// gives 139, and '1.4.0' and '138.9' stop at the dot. A sign is kept (-5), '1e3' gives 1000, a
// value too large for int is held at INT_MAX, and an empty field gives 0. In '~~139', field 2 is
// the empty text between the two tildes.
TEST(VersionReply, ReleaseNumberReadsTheLeadingNumberOfField2)
{
    const struct {
        QByteArray output;
        int expected;
    } cases[] = {
        {"a~139", 139},   {"a~ 139\n~b", 139}, {"a~139abc", 139}, {"a~1.4.0", 1},
        {"a~138.9", 138}, {"a~", 0},           {"a~-5", -5},      {"a~99999999999999999", INT_MAX},
        {"~~139", 0},     {"a~1e3", 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionReply::releaseNumber(c.output), c.expected) << c.output.constData();
}

TEST(VersionReply, OnlyAPlainHostMakesAnAddress)
{
    const struct {
        const char* host;
        const char* expected;
    } cases[] = {
        {"www.shelvana.org", "http://www.shelvana.org/TempImages/cv"},
        {"127.0.0.1:8123", "http://127.0.0.1:8123/TempImages/cv"},
        {"", ""},
        {"evil.example/other?x=", ""},
        {"user@evil.example", ""},
        {"-o/tmp/x", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionReply::address(c.host), QString::fromLatin1(c.expected)) << c.host;
}

// isReported decides whether an outcome is shown. Newer is shown whatever the second argument is,
// while UpToDate and Failure are shown only when it is true.
TEST(VersionReply, NewerIsAlwaysReportedTheRestOnlyWhenAsked)
{
    EXPECT_TRUE(VersionReply::isReported(Outcome::Newer, false));
    EXPECT_FALSE(VersionReply::isReported(Outcome::UpToDate, false));
    EXPECT_FALSE(VersionReply::isReported(Outcome::Failure, false));
    EXPECT_TRUE(VersionReply::isReported(Outcome::UpToDate, true));
    EXPECT_TRUE(VersionReply::isReported(Outcome::Failure, true));
}

namespace {

class RegisterOnQuitRowsTest : public TestHome {};

} // namespace

// Only two of the six list rows are expected back, in list order. The first is Family; the second
// is Default, marked because it resolves to defaultLibrary. Left out are the row with a non-empty
// third field (Locked), the row dated n/a (Missing), the one the resolver cannot map
// (Unresolvable) and the name holding a slash.
TEST_F(RegisterOnQuitRowsTest, OffersFoundUnlockedResolvableLibraries)
{
    const FolderItem list(makeDir("SVList"));
    const FolderItem defaultLibrary(makeDir("Pictures/iPhoto Library"));
    const QMap<QString, FolderItem> targets = {
        {"Family", FolderItem(makeDir("Libs/Family"))},
        {"Locked", FolderItem(makeDir("Libs/Locked"))},
        {"Missing", FolderItem(makeDir("Libs/Missing"))},
        {"Default", defaultLibrary},
    };
    // The resolver looks a row up by its entry name in targets. QMap::value gives a default
    // FolderItem for a name not in the map, which is how Unresolvable resolves to nothing.
    const RegisterOnQuitRows::Resolver resolve = [&](const FolderItem& entry) { return targets.value(entry.name()); };
    const QList<RegisterOnQuitRows::ListRow> rows = {
        {"Family", "3/14/09", ""},       {"Locked", "3/14/09", "01492"}, {"Missing", "n/a", ""},
        {"Unresolvable", "3/14/09", ""}, {"a/b", "3/14/09", ""},         {"Default", "3/14/09", ""},
    };
    const QList<RegisterOnQuitRows::Row> offered = RegisterOnQuitRows::rows(rows, list, defaultLibrary, resolve);
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered[0].text, "Family");
    // A row's tag is the list folder's POSIX path joined to the entry name with a slash, and
    // indexOf finds rows by that tag.
    EXPECT_EQ(offered[0].tag, list.posixPath() + "/Family");
    EXPECT_EQ(offered[1].text, "Default (Default Library)");
    EXPECT_EQ(RegisterOnQuitRows::indexOf(offered, list.posixPath() + "/Default"), 1);
    // indexOf gives -1 both for a library that was filtered out and for an empty tag.
    EXPECT_EQ(RegisterOnQuitRows::indexOf(offered, list.posixPath() + "/Locked"), -1);
    EXPECT_EQ(RegisterOnQuitRows::indexOf(offered, ""), -1);
    // With an empty FolderItem as the default library, the Default row still sits at index 1 but
    // carries no suffix.
    EXPECT_EQ(RegisterOnQuitRows::rows(rows, list, FolderItem(), resolve)[1].text, "Default")
        << "without a default library no row is marked";
}

namespace {

// A library list that records which rows were asked to save their copy.
class FakeLibraries : public SavedPrefsLibraries {
public:
    // -1 means there is no current row, as in the 'current library not listed' case.
    int row = -1;
    FolderItem library;
    QStringList names;
    // Row numbers in the order saveForRow was called; after each run they must read 0..n-1.
    QList<int> saved;
    int currentRow() override { return row; }
    FolderItem currentLibrary() override { return library; }
    int rowCount() override { return int(names.size()); }
    QString entryName(int r) override { return names.at(r); }
    void saveForRow(int r) override { saved.append(r); }
};

class SavedPrefsStepTest : public TestHome {
protected:
    // A small property list whose one value tells the copies apart.
    static QByteArray plist(const char* value)
    {
        return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                          "<key>Which</key><string>")
             + value + "</string></dict></plist>\n";
    }
    // A file that cannot be opened reads as '<missing>', which never equals a plist() value, so an
    // absent file fails the comparison.
    QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

} // namespace

// run copies the list folder's '<name>.plist' over iPhoto's preferences only when the current row
// exists, its library is on disk and that file is there. Row 1 is Trips, which has such a file;
// row 0, Family, has none. Whatever the restore does, saveForRow is called once for each row, 0, 1
// and 2 in order, Gone included.
TEST_F(SavedPrefsStepTest, CurrentLibraryGetsItsSavedCopyBackThenEveryRowIsSaved)
{
    const FolderItem list(makeDir("SVList"));
    writeFile("SVList/Trips.plist", plist("saved for Trips"));
    const QString prefs = SavedIPhotoPrefs::iPhotoPrefsFile().posixPath();
    const struct {
        const char* what;
        int row;
        bool libraryThere;
        QByteArray expected;
    } cases[] = {
        {"current library with a saved copy", 1, true, plist("saved for Trips")},
        {"current library not listed", -1, true, plist("current")},
        {"current library missing", 1, false, plist("current")},
        {"current library without a saved copy", 0, true, plist("current")},
    };
    for (const auto& c : cases) {
        // Rewritten each round, since the first case replaces it with Trips' copy.
        writeFile("Library/Preferences/com.apple.iPhoto.plist", plist("current"));
        FakeLibraries libraries;
        libraries.row = c.row;
        // A path under home that is never created stands for a library that is missing.
        libraries.library = c.libraryThere ? FolderItem(makeDir("Libs/Current")) : FolderItem(home() + "/nowhere");
        libraries.names = {"Family", "Trips", "Gone"};
        SavedPrefsStep::run(libraries, list);
        EXPECT_EQ(read(prefs), c.expected) << c.what;
        EXPECT_EQ(libraries.saved, (QList<int>{0, 1, 2})) << c.what;
    }
}

// The saved copy replaces iPhoto's file by the rules of a registration: the file a
// link leads to is replaced and the link stays; a locked file is left as it is, and
// the user is told why.
TEST_F(SavedPrefsStepTest, TheRestoreKeepsTheRegistrationsRulesAndAFailureIsTold)
{
    const FolderItem list(makeDir("SVList"));
    writeFile("SVList/Trips.plist", plist("saved for Trips"));
    const QString prefs = SavedIPhotoPrefs::iPhotoPrefsFile().posixPath();
    // The target of the link case. The link is made with the relative path
    // '../../dotfiles/iphoto.plist', which from Library/Preferences leads back to this file under
    // home.
    const QString dotfile = home() + "/dotfiles/iphoto.plist";
    const struct {
        const char* what;
        bool linked, locked;
        QByteArray expected;
        const char* told; // in what the user is told; "" for nothing
    } cases[] = {
        {"a file", false, false, plist("saved for Trips"), ""},
        {"a link to a file", true, false, plist("saved for Trips"), ""},
        {"a locked file", false, true, plist("current"), "the file is locked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // QFile::link will not overwrite an existing file, so whatever was left at the preferences
        // path is removed first.
        QFile::remove(prefs);
        writeFile("dotfiles/iphoto.plist", plist("current"));
        if (c.linked)
            ASSERT_TRUE(QFile::link("../../dotfiles/iphoto.plist", prefs));
        else
            writeFile("Library/Preferences/com.apple.iPhoto.plist", plist("current"));
        // Read for the owner only, with no write bit, is how the locked case is made.
        if (c.locked)
            QFile::setPermissions(prefs, QFileDevice::ReadOwner);
        FakeLibraries libraries;
        libraries.row = 1;
        libraries.library = FolderItem(makeDir("Libs/Trips"));
        libraries.names = {"Family", "Trips"};

        const QString told = SavedPrefsStep::run(libraries, list);

        // In the link case the target is read: it must now hold Trips' copy while the preferences
        // path is still a link.
        EXPECT_EQ(read(c.linked ? dotfile : prefs), c.expected);
        EXPECT_EQ(QFileInfo(prefs).isSymLink(), c.linked);
        // The notice must hold both the reason and the library's name in quotes.
        if (*c.told) {
            EXPECT_TRUE(told.contains(c.told) && told.contains("\"Trips\"")) << told.toStdString();
        } else {
            EXPECT_EQ(told, "");
        }
        // Write permission is given back so the next round can remove and rewrite the file.
        QFile::setPermissions(prefs, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// Each step of the restore keeps its own reason: a work file its sweep could not
// remove is only logged, and the user is told why the new file was not put in place.
TEST_F(SavedPrefsStepTest, TheReasonToldIsTheFailedStepsOwn)
{
    using Call = FileCalls::Call;
    const FolderItem list(makeDir("SVList"));
    writeFile("SVList/Trips.plist", plist("saved for Trips"));
    writeFile("Library/Preferences/com.apple.iPhoto.plist", plist("current"));
    // A leftover work file with the .shv- prefix in the preferences folder gives the sweep
    // something to remove.
    writeFile("Library/Preferences/.shv-Stale1", "left by a kill");
    FakeLibraries libraries;
    libraries.row = 1;
    libraries.library = FolderItem(makeDir("Libs/Trips"));
    libraries.names = {"Family", "Trips"};
    // From here every unlink fails with EIO and every rename with EACCES. The message must end
    // with the rename's reason, so the sweep's failed unlink is not what the user is told.
    FileCalls::setFault([](Call call, const QString&) {
        return call == Call::Unlink ? EIO : call == Call::Rename ? EACCES : 0;
    });
    const QString told = SavedPrefsStep::run(libraries, list);
    // The fault is cleared before the check so later file calls run normally.
    FileCalls::setFault({});
    EXPECT_TRUE(told.endsWith("\"Trips\": " + qt_error_string(EACCES) + ".")) << qPrintable(told);
}

// restore is expected to refuse a folder and a file that is not a property list. It returns false
// and leaves the current preferences byte for byte as they were.
TEST_F(SavedPrefsStepTest, AFailedRestoreLeavesThePreferencesWhole)
{
    const QString prefs = writeFile("Library/Preferences/com.apple.iPhoto.plist", plist("current"));
    EXPECT_FALSE(SavedIPhotoPrefs::restore(FolderItem(makeDir("SVList/Trips.plist"))));
    EXPECT_FALSE(SavedIPhotoPrefs::restore(FolderItem(writeFile("SVList/Junk.plist", "no property list"))));
    EXPECT_EQ(read(prefs), plist("current"));
}

TEST_F(SavedPrefsStepTest, RestoreReplacesWithoutDeletingFirst)
{
    const QString prefs = writeFile("Library/Preferences/com.apple.iPhoto.plist", plist("current"));
    // Owner read-write plus group read is set so that the check below can show the replaced file
    // kept the old file's mode.
    const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QFile::setPermissions(prefs, mode);
    const QString copy = writeFile("SVList/Trips.plist", plist("saved"));
    ASSERT_TRUE(SavedIPhotoPrefs::restore(FolderItem(copy)));
    EXPECT_EQ(read(prefs), plist("saved"));
    EXPECT_EQ(read(copy), plist("saved")) << "the saved copy stays";
    // QFile::permissions also reports the current user's bits, so only the owner, group and other
    // bits are compared.
    const QFileDevice::Permissions unixBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(prefs) & unixBits, mode) << "the file keeps its mode";
}
