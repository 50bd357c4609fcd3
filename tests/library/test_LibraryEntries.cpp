// Deleting and renaming entries with their companion files.
#include "LibraryFixture.h"
#include "MemoryKeychain.h"
#include "QtPrinters.h"
#include "RecordingRegistrar.h"
#include "WarningAnswers.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/PrefsFile.h"
#include "core/QuitRegistration.h"
#include "framework/AtomicFile.h"
#include "framework/Clock.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/Timer.h"
#include "library/LibraryEntries.h"
#include "library/SavedIPhotoPrefs.h"
#include "library/ThumbnailFile.h"
#include "locking/PasswordEntry.h"
#include "locking/PasswordRecord.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/MetalButton.h"
#include "platform/PropertyList.h"
#include "prefs/PrefsWindow.h"
#include "search/LibSearchWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <unistd.h>

using LibraryEntriesTest = LibraryFixture;

namespace {
// For "Old" this gives "LD_Old", "TB_Old.jpg" and "Old.plist"; the "._Old" sidecar is not among
// them.
const QStringList companionsOf(const QString& name)
{
    return {"LD_" + name, "TB_" + name + ".jpg", name + ".plist"};
}
} // namespace

TEST_F(LibraryEntriesTest, NamesThatCannotBeEntries)
{
    // The limit is counted in UTF-8 bytes: 246 'x' are accepted and 247 refused, and 125 'é' at
    // two bytes each make 250 bytes, so they are refused too. A leading dot, a path separator,
    // NUL, control characters and the empty name are refused.
    const struct {
        const char* what;
        QString name;
        bool valid;
    } cases[] = {
        {"plain", "Summer 2009", true},
        {"accents and CJK", QString::fromUtf8("Été 夏"), true},
        {"slash", "a/b", false},
        {"NUL", QString("a") + QChar(0) + "b", false},
        {"dot", ".", false},
        {"dot dot", "..", false},
        {"hidden", ".secret", false},
        {"sidecar name", "._Trip", false},
        {"carriage return", "a\rb", false},
        {"tab", "a\tb", false},
        {"empty", "", false},
        {"longest", QString(246, 'x'), true},
        {"too long", QString(247, 'x'), false},
        {"too long in UTF-8", QString(125, QChar(0xE9)), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LibraryEntries::isValidName(c.name), c.valid) << c.what;
}

// A name of the longest kind still leaves room for every file made for its entry.
TEST_F(LibraryEntriesTest, TheLongestNameFitsEveryFileOfItsEntry)
{
    // 246 is the longest valid name. The longest file made for the entry is the thumbnail's
    // sidecar, "._TB_" plus 246 plus ".jpg", which is 5 + 246 + 4 = 255 bytes, the usual limit for
    // a file name.
    const QString name(246, 'x');
    ASSERT_TRUE(LibraryEntries::isValidName(name));
    entry(library("Lib"), "Old");
    ASSERT_EQ(LibraryEntries::rename(listFolder(), "Old", name), LibraryEntries::Rename::Done);
    // The listing below shows that writing a thumbnail also makes a "._TB_" sidecar beside it.
    EXPECT_TRUE(ThumbnailFile::write(QImage(40, 30, QImage::Format_RGB32), listFolder() + "/TB_" + name + ".jpg"));
    EXPECT_TRUE(AtomicFile::write(listFolder() + "/" + name + ".plist", "x"));
    EXPECT_EQ(listing(listFolder()),
              (QStringList{"._TB_" + name + ".jpg", "._" + name, "TB_" + name + ".jpg", name, name + ".plist"}));
}

// The saved copy of iPhoto's preferences goes with its entry; no lock file is
// ever left in the list folder or the preferences folder.
TEST_F(LibraryEntriesTest, TheSavedCopyGoesWithItsEntryAndNoLockFileStays)
{
    // Gives the saved copy something to copy: a preferences file with RootDirectory "/old".
    writeFile("Library/Preferences/com.apple.iPhoto.plist",
              PropertyList::serialize(QVariantMap{{"RootDirectory", "/old"}}, PropertyList::Format::XML));
    const QString lib = library("Lib");
    entry(lib, "Old");
    SavedIPhotoPrefs::save(SavedIPhotoPrefs::savedCopy(App()->ListFolder, "Old"), FolderItem(lib), true);
    EXPECT_EQ(listing(listFolder()), (QStringList{"._Old", "Old", "Old.plist"}));

    ASSERT_EQ(LibraryEntries::rename(listFolder(), "Old", "New"), LibraryEntries::Rename::Done);
    EXPECT_EQ(listing(listFolder()), (QStringList{"._New", "New", "New.plist"}));
    SavedIPhotoPrefs::save(SavedIPhotoPrefs::savedCopy(App()->ListFolder, "New"), FolderItem(lib), true);
    // Saving after the rename writes "New.plist" in place, with no leftover under the old name.
    EXPECT_EQ(listing(listFolder()), (QStringList{"._New", "New", "New.plist"})) << "saved again under its new name";

    ASSERT_TRUE(LibraryEntries::remove(listFolder(), "New"));
    EXPECT_EQ(listing(listFolder()), QStringList{});
    // filter matches any name containing ".lock", wherever it occurs.
    EXPECT_EQ(listing(home() + "/Library/Preferences").filter(".lock"), QStringList{});
}

TEST_F(LibraryEntriesTest, RenameCarriesCompanions)
{
    const QString lib = library("Lib");
    // The name is taken when an entry or any companion would collide, ignoring letter case. So
    // "OLD" is refused when "old" exists, although renaming "Old" to "OLD" alone would pass.
    // "../escape" is refused as invalid.
    const struct {
        const char* what;
        QStringList others; // more items in the list folder
        const char* newName;
        LibraryEntries::Rename result;
    } cases[] = {
        {"renamed", {}, "New", LibraryEntries::Rename::Done},
        {"letter case only", {}, "OLD", LibraryEntries::Rename::Done},
        {"taken", {"Other"}, "Other", LibraryEntries::Rename::NameTaken},
        {"taken in another case", {"Other"}, "OTHER", LibraryEntries::Rename::NameTaken},
        {"letter case only, taken in a third case", {"old"}, "OLD", LibraryEntries::Rename::NameTaken},
        {"a companion's new name taken", {"TB_New.jpg"}, "New", LibraryEntries::Rename::NameTaken},
        {"letter case only, a companion's new name taken", {"TB_OLD.jpg"}, "OLD", LibraryEntries::Rename::NameTaken},
        {"invalid", {}, "../escape", LibraryEntries::Rename::InvalidName},
    };
    for (const auto& c : cases) {
        // Emptied in each case, so every case starts with "Old", its companions and its others
        // only.
        QDir(listFolder()).removeRecursively();
        QDir().mkpath(listFolder());
        entry(lib, "Old");
        // Each file holds its own name as bytes, so its size after the rename shows where it came
        // from. For example, "TB_New.jpg" must be 10 bytes long, the length of "TB_Old.jpg".
        for (const QString& name : companionsOf("Old") + c.others)
            writeFile("Library/Preferences/Shelvana/SVList/" + name, name.toUtf8());
        EXPECT_EQ(LibraryEntries::rename(listFolder(), "Old", c.newName), c.result) << c.what;
        const bool done = c.result == LibraryEntries::Rename::Done;
        // The old files must be gone exactly when the rename is done; a refused rename leaves
        // every one of them.
        for (const QString& name : QStringList{"Old"} + companionsOf("Old"))
            EXPECT_EQ(exists(name), !done) << c.what << " " << qPrintable(name);
        if (done) {
            for (const QString& name : companionsOf(c.newName))
                EXPECT_EQ(QFile(listFolder() + "/" + name).size(), QString(name).replace(c.newName, "Old").size())
                    << c.what << " " << qPrintable(name);
            EXPECT_TRUE(FolderItem(listFolder() + "/" + c.newName).isAlias()) << c.what << ": the sidecar went along";
        }
        // The list folder is ".../Shelvana/SVList", so a name of "../escape" would have landed at
        // "Shelvana/escape".
        EXPECT_FALSE(QFileInfo::exists(home() + "/Library/Preferences/Shelvana/escape"));
    }
}

TEST_F(LibraryEntriesTest, RenameItemInTheList)
{
    const QString lib = library("Lib", {"a", "b", "c"});
    entry(lib, "summer");
    entry(library("Other"), "Other");
    writeJpeg(listFolder() + "/TB_summer.jpg", {300, 285});
    setResource("summer", 1500, "02rec");
    ListBox3* list = window->LibraryList();
    // Matches the entry's files in any letter case, under either name the cases give it.
    const QRegularExpression summerFiles("summer|winter", QRegularExpression::CaseInsensitiveOption);
    // The cases run in sequence on the same entry, and "from" is the name the case before it left.
    // After "letter case only" the entry is "Summer", which "renamed" starts from.
    const struct {
        const char* what;
        const char* from; // the entry's name before
        const char* typed;
        const char* status; // "" none
        QStringList names;
    } cases[] = {
        {"the same name", "summer", "summer", "", {"Other", "summer"}},
        {"taken", "summer", "other", "Unique Name Required.", {"Other", "summer"}},
        {"invalid", "summer", "a/b", "Invalid Library Name.", {"Other", "summer"}},
        {"letter case only", "summer", "Summer", "", {"Other", "Summer"}},
        {"renamed", "Summer", "Winter", "", {"Other", "Winter"}},
    };
    for (const auto& c : cases) {
        refresh(c.from, true);
        const int row = rowNamed(c.from);
        ASSERT_GE(row, 0) << c.what;
        list->setCell(row, 4, "false"); // unlocked by its password before the edit
        window->SaveLibraryName = c.from;
        window->WarningST()->hide();
        // Counted per case: a refusal beeps once along with its status, and every other case stays
        // silent.
        beeps = 0;
        list->setCell(row, 0, c.typed);
        window->RenameItem(row);
        EXPECT_EQ(!window->WarningST()->isHidden(), *c.status != 0) << c.what;
        if (*c.status) {
            EXPECT_EQ(window->WarningST()->text(), c.status) << c.what;
        }
        EXPECT_EQ(beeps, *c.status ? 1 : 0) << c.what;
        EXPECT_EQ(cells(0), c.names) << c.what;
        const QString name = c.names.last();
        // Both lists are sorted, as the listing's order need not match the expected one.
        QStringList files = listing(listFolder()).filter(summerFiles),
                    named = {name, "._" + name, "TB_" + name + ".jpg"};
        files.sort();
        named.sort();
        EXPECT_EQ(files, named) << c.what << ": the files are named as the row";
        const int after = rowNamed(name);
        EXPECT_EQ(list->ListIndex(), after) << c.what << ": the entry's row is selected";
        EXPECT_EQ(list->Cell(after, 4), "false") << c.what << ": the row stays unlocked";
        EXPECT_EQ(list->Cell(after, 2), "3") << c.what << ": the thumbnail follows the entry";
    }
    // libraryName ends with the name of the last rename.
    EXPECT_EQ(window->libraryName, "Winter");
}

// Entries whose names differ only in letter case (made by hand) are two entries: a
// row deletes, renames and leads to its own entry and files alone, and the row selected
// afterwards is never the other's for its name.
TEST_F(LibraryEntriesTest, EntriesThatDifferOnlyInCaseEachActOnTheirOwn)
{
    ListBox3* list = window->LibraryList();
    // An empty name gives no files, so a deleted subject adds nothing to the expected listing.
    const auto filesOf = [](const QString& name) {
        return name.isEmpty() ? QStringList() : QStringList{name, "._" + name} + companionsOf(name);
    };
    // "Trip" leads to "First" and "TRIP" to "Second", so the selected library shows which entry a
    // row reaches.
    const auto libraryOf = [this](const QString& entryName) {
        return library(entryName == "Trip" ? "First" : "Second");
    };
    const struct {
        const char* what;
        const char* typed; // nullptr: the row is deleted
        const char* after; // the subject's name after; "" gone
        // A null after keeps the subject's name, as in "rename to a third case", where "tRIP" is
        // refused.
        const char* status;
    } cases[] = {
        {"delete", nullptr, "", ""},
        {"rename", "Voyage", "Voyage", ""},
        {"rename to a third case", "tRIP", nullptr, "Unique Name Required."},
    };
    MainModule::ConfirmDelete = false;
    for (const auto& c : cases) {
        // Each case runs with either spelling as the subject, so neither entry's order in the list
        // decides the result.
        for (const QString subject : {"Trip", "TRIP"}) {
            SCOPED_TRACE(std::string(c.what) + " " + subject.toStdString());
            const QString other = subject == "Trip" ? "TRIP" : "Trip";
            const QString after = c.after ? QString(c.after) : subject;
            QDir(listFolder()).removeRecursively();
            QDir().mkpath(listFolder());
            for (const QString& name : {subject, other}) {
                entry(libraryOf(name), name);
                // Each companion holds its owner's name as bytes, so a mixed-up file shows in the
                // check of the other's plist.
                for (const QString& companion : companionsOf(name))
                    writeFile("Library/Preferences/Shelvana/SVList/" + companion, name.toUtf8());
            }
            refresh(subject);
            const int row = rowNamed(subject);
            window->WarningST()->hide();
            if (c.typed) {
                window->SaveLibraryName = subject;
                list->setCell(row, 0, c.typed);
                window->RenameItem(row);
            } else {
                window->DeleteLibrary(row);
            }
            EXPECT_EQ(window->WarningST()->isHidden(), *c.status == 0);
            QStringList files = listing(listFolder()), expected = filesOf(other) + filesOf(after);
            files.sort();
            expected.sort();
            EXPECT_EQ(files, expected);
            EXPECT_EQ(contentsOf(listFolder() + "/" + other + ".plist"), other.toUtf8()) << "the other's own file";
            // After a delete the other entry is selected; otherwise it is the subject's row under
            // its name afterwards.
            const QString selected = after.isEmpty() ? other : after;
            EXPECT_EQ(list->Cell(list->ListIndex(), 0), selected);
            EXPECT_EQ(window->selectedLibrary().posixPath(), libraryOf(selected == other ? other : subject));
        }
    }
}

// A folder whose file system ignores letter case, stood in for by hard links: each
// file of "Trip" is reached as "TRIP" too. Where the file system keeps the case a
// rename gives, each file's one rename leaves it under the new spelling alone (the
// fault seam drops the other spelling as the rename runs); where it keeps the old
// case, nothing changes and the user is told why, never silently.
TEST_F(LibraryEntriesTest, ACaseOnlyRenameWhereTheFolderIgnoresCase)
{
    ListBox3* list = window->LibraryList();
    const QString lib = library("Lib");
    const auto filesOf = [](const QString& name) { return QStringList{name, "._" + name} + companionsOf(name); };
    const auto sorted = [](QStringList names) {
        names.sort();
        return names;
    };
    // With the old case kept, both spellings stay on disk, the row stays "Trip" and the status
    // says why.
    const struct {
        const char* what;
        bool keepsNewCase;
        QStringList listed;
        const char* row;
        const char* status; // "" none
    } cases[] = {
        {"the new case kept", true, filesOf("TRIP"), "TRIP", ""},
        {"the old case kept", false, filesOf("TRIP") + filesOf("Trip"), "Trip", "Disk Ignores Letter Case."},
    };
    // Clears the fault hook even when an ASSERT leaves the test early.
    const auto restore = qScopeGuard([] { FileCalls::setFault(nullptr); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(listFolder()).removeRecursively();
        QDir().mkpath(listFolder());
        entry(lib, "Trip");
        for (const QString& name : companionsOf("Trip"))
            writeFile("Library/Preferences/Shelvana/SVList/" + name, name.toUtf8());
        // Hard-links each file of "Trip" under the "TRIP" spelling, so both names reach one inode
        // as on a folder that ignores letter case.
        for (const QString& name : filesOf("Trip"))
            ASSERT_EQ(::link(qPrintable(listFolder() + "/" + name),
                             qPrintable(listFolder() + "/" + QString(name).replace("Trip", "TRIP"))),
                      0);
        // Set to the entry's file, so the check at the end shows the setting following the rename.
        MainModule::registerOnQuitLib = App()->ListFolder.child("Trip").absolutePath();
        refresh("Trip");
        // The hook fails nothing and always returns 0. When the new case is kept, a rename of
        // ".../TB_Trip.jpg" unlinks ".../TB_TRIP.jpg", leaving one file under the new spelling. A
        // path without "Trip" is its own other spelling and is left alone, since replace is
        // case-sensitive.
        FileCalls::setFault([&](FileCalls::Call call, const QString& path) {
            const QString other = QString(path).replace("Trip", "TRIP");
            if (call == FileCalls::Call::Rename && c.keepsNewCase && other != path)
                ::unlink(qPrintable(other));
            return 0;
        });
        const int row = rowNamed("Trip");
        window->SaveLibraryName = "Trip";
        window->WarningST()->hide();
        list->setCell(row, 0, "TRIP");
        window->RenameItem(row);
        // Cleared at once, so the listing and any later refresh run without the hook.
        FileCalls::setFault(nullptr);
        EXPECT_EQ(sorted(listing(listFolder())), sorted(c.listed));
        EXPECT_EQ(list->Cell(list->ListIndex(), 0), c.row);
        EXPECT_EQ(window->WarningST()->isHidden() ? "" : window->WarningST()->text(), QString(c.status));
        // The setting follows whichever name the row ends with.
        EXPECT_EQ(MainModule::registerOnQuitLib, App()->ListFolder.child(c.row).absolutePath());
    }
}

// Everything that names the entry registered at quit follows its rename, by another
// name or by letter case alone, and ends with its delete: the setting and the line of
// "SV Prefs" that Shelvana Menu reads (with the selection's line beside it), the row's
// marker, the Preferences pop-up, the lock button's guard, the quit's registration,
// the keychain copy of its password and the search window's In List cell.
TEST_F(LibraryEntriesTest, EveryTieFollowsTheRegisteredEntry)
{
    // An in-memory keychain, so the keychain check counts only this test's password; the guard
    // below uninstalls it.
    MemoryKeychain keychain;
    Keychain::setInstance(&keychain);
    const bool wasActive = window->isActiveWindow;
    // Restores the keychain, the active flag and ResetDefault even when an ASSERT ends the test
    // early.
    const auto restore = qScopeGuard([&] {
        Keychain::setInstance(nullptr);
        window->isActiveWindow = wasActive;
        MainModule::ResetDefault = false;
    });
    ListBox3* list = window->LibraryList();
    const QString family = library("Family Photos"), work = library("Work");
    const auto entryFile = [this](const QString& name) { return App()->ListFolder.child(name).absolutePath(); };
    const auto prefsLines = [this] {
        return PrefsFile::splitLines(contentsOf(App()->prefsFolder.posixPath() + "/SV Prefs"));
    };
    const struct {
        const char* what;
        const char* typed; // nullptr: the entry is deleted
    } cases[] = {
        {"another name", "Family Album"},
        {"letter case only", "FAMILY PHOTOS"},
        {"deleted", nullptr},
    };
    MainModule::ConfirmDelete = false;
    MainModule::ResetDefault = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(listFolder()).removeRecursively();
        QDir().mkpath(listFolder());
        entry(family, "Family Photos");
        entry(work, "Work");
        setResource("Family Photos", PasswordEntry::accountResource, "3000000000001");
        keychain.addPassword(PasswordEntry::keychainService, "3000000000001", "secret");
        QStringList lines = PrefsFile::splitLines({});
        lines[4] = "Family Photos";
        lines[46] = MainModule::registerOnQuitLib = entryFile("Family Photos");
        writeFile("Library/Preferences/Shelvana/SV Prefs", PrefsFile::joinLines(lines));
        // The "class" keyword names the type, which the function LibSearchWindow() of the same
        // name otherwise hides.
        class LibSearchWindow* search = LibSearchWindow();
        search->ResultsLB->DeleteAllRows();
        // One search result for the family library marked "Yes", to see it change on delete.
        search->ResultsLB->AddRow({family, "Yes", ""});
        refresh("Family Photos");
        const int row = rowNamed("Family Photos");
        if (c.typed) {
            window->SaveLibraryName = "Family Photos";
            list->setCell(row, 0, c.typed);
            window->RenameItem(row);
        } else {
            window->DeleteLibrary(row);
        }
        const QString now = c.typed ? entryFile(c.typed) : QString();
        EXPECT_EQ(MainModule::registerOnQuitLib, now);
        EXPECT_EQ(prefsLines()[46], now) << "the line Shelvana Menu reads";
        EXPECT_EQ(prefsLines()[4], c.typed ? c.typed : "") << "the selection's line";
        EXPECT_EQ(window->registerOnQuitIndex, c.typed ? rowNamed(c.typed) : -1) << "the row's marker";
        PrefsWindow()->setPrefsControls(-1);
        EXPECT_EQ(PrefsWindow()->registerOnQuitPM->currentText(), c.typed ? c.typed : "") << "Preferences' pop-up";
        // Only for a renamed entry: its row is selected and the window taken as active, and the
        // lock button must still come out disabled.
        if (c.typed) {
            list->setListIndex(rowNamed(c.typed));
            window->isActiveWindow = true;
            window->LockMB_set(false);
            EXPECT_TRUE(window->LockMB()->disabled) << "the lock button's guard";
        }
        RecordingRegistrar registrar;
        // The recording registrar keeps each call as the entry's name and a creator code, so a
        // registration under the new name yields two calls.
        QuitRegistration::registerOnQuitLibrary(QuitRegistration::libraryRows(), App()->ListFolder, registrar);
        const QStringList registered = {"Family Photos " + MainModule::iPhotoCreatorCode,
                                        "Family Photos " + MainModule::iMovieCreatorCode};
        EXPECT_EQ(registrar.calls, c.typed ? registered : QStringList()) << "the quit's registration";
        EXPECT_EQ(keychain.count(), c.typed ? 1 : 0) << "the keychain copy of its password";
        EXPECT_EQ(search->ResultsLB->Cell(0, 1), c.typed ? "Yes" : "No") << "the search window's In List";
    }
}

TEST_F(LibraryEntriesTest, DeleteLibrary)
{
    ListBox3* list = window->LibraryList();
    // "Cancel, ticked" keeps every entry and turns ConfirmDelete off, "Delete" (button 1) removes
    // C and keeps asking, and row 3 lies past the three rows, so nothing goes.
    const struct {
        const char* what;
        bool confirm;
        int press;
        bool tick;
        int row;
        QStringList left;
        bool confirmAfter;
    } cases[] = {
        {"no question", false, -1, false, 1, {"A", "C"}, false},
        {"Cancel, ticked", true, 0, true, 1, {"A", "B", "C"}, false},
        {"Delete", true, 1, false, 2, {"A", "B"}, true},
        {"outside the list", false, -1, false, 3, {"A", "B", "C"}, false},
    };
    for (const auto& c : cases) {
        QDir(listFolder()).removeRecursively();
        QDir().mkpath(listFolder());
        for (const QString& name : QStringList{"A", "B", "C"}) {
            entry(library(name), name);
            for (const QString& companion : companionsOf(name))
                writeFile("Library/Preferences/Shelvana/SVList/" + companion, "x");
        }
        refresh();
        MainModule::ConfirmDelete = c.confirm;
        if (c.press >= 0)
            answerSheet(c.press, c.tick);
        sheetMessage.clear();
        // Clamped to the last row, so the outside case selects C while asking to delete row 3.
        list->setListIndex(std::min(c.row, list->ListCount() - 1));
        window->DeleteLibrary(c.row);
        EXPECT_EQ(cells(0), c.left) << c.what;
        EXPECT_EQ(MainModule::ConfirmDelete, c.confirmAfter) << c.what;
        if (c.press >= 0) {
            // 'A' plus the row names the entry, so row 2 gives "C".
            EXPECT_EQ(sheetMessage, QString("Delete the Library \"%1\" from the Library List?").arg(QChar('A' + c.row)))
                << c.what;
        }
        // Every file of an entry exists exactly when its row is left.
        for (const QString& name : QStringList{"A", "B", "C"})
            for (const QString& file : QStringList{name} + companionsOf(name))
                EXPECT_EQ(exists(file), c.left.contains(name)) << c.what << " " << qPrintable(file);
    }
    // The last row goes: the row before it is selected; the only row goes: the placeholder.
    MainModule::ConfirmDelete = false;
    list->setListIndex(2);
    window->DeleteLibrary(2);
    EXPECT_EQ(list->ListIndex(), 1);
    window->DeleteLibrary(1);
    window->DeleteLibrary(0);
    // A single blank placeholder row remains, and the list is disabled with no selection.
    EXPECT_EQ(cells(0), QStringList{" "});
    EXPECT_TRUE(list->disabledNow);
    EXPECT_EQ(list->ListIndex(), -1);
}

// The delete holds events back round its poof, so the cloud is drawn with no turn of
// the event loop: each frame is on the screen by the time it is held, beside the row.
TEST_F(LibraryEntriesTest, ThePoofIsDrawnAtTheDeletedRowWhileEventsAreHeld)
{
    ListBox3* list = window->LibraryList();
    for (const QString& name : QStringList{"A", "B", "C"})
        entry(library(name), name);
    refresh("B");
    MainModule::ConfirmDelete = false;
    const QPoint listOrigin = list->mapToGlobal(QPoint(0, 0));
    // The middle of row 1, the row being deleted, in global coordinates, where each frame must be
    // centred.
    const int rowMiddle = listOrigin.y() + list->RowY(1) + list->DefaultRowHeight() / 2;
    struct Frame {
        QRect geometry;
        int drawnPixels = 0;
    };
    QList<Frame> frames;
    // Called wherever the poof would wait, in place of the wait. It grabs each visible 64 by 64
    // top-level window from the screen and counts its non-transparent pixels.
    Clock::setFakeDelay([&](double) {
        for (QWindow* shown : QGuiApplication::topLevelWindows()) {
            if (!shown->isVisible() || shown->geometry().size() != QSize(64, 64))
                continue;
            // Grabbed from the screen rather than rendered from the widget, so the count shows
            // what was drawn while events were held.
            const QImage picture = shown->screen()->grabWindow(shown->winId()).toImage();
            Frame frame{shown->geometry()};
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    frame.drawnPixels += qAlpha(picture.pixel(x, y)) > 0 ? 1 : 0;
            frames << frame;
        }
    });
    const auto restore = qScopeGuard([] { Clock::setFakeDelay({}); });
    window->DeleteLibrary(1);
    EXPECT_EQ(cells(0), (QStringList{"A", "C"}));
    // Five grabs of one window, one at each frame's wait.
    ASSERT_EQ(frames.size(), 5) << "one poof window, seen at each of its five frames";
    for (const Frame& frame : frames) {
        EXPECT_GT(frame.drawnPixels, 0) << "the frame is on the screen";
        // The left edge sits at the middle of the list's width.
        EXPECT_EQ(frame.geometry.left(), listOrigin.x() + list->width() / 2);
        EXPECT_NEAR(frame.geometry.center().y(), rowMiddle, 1) << "centred on the deleted row";
    }
}

// The program activated while the delete asks: the activation rebuilds the list
// under a hold of its own, and the delete's hold outlives it, so the list reports
// no selection change until the delete is done.
TEST_F(LibraryEntriesTest, AnActivationWhileTheDeleteAsksLeavesTheListQuiet)
{
    ListBox3* list = window->LibraryList();
    for (const QString& name : QStringList{"A", "B", "C"})
        entry(library(name), name);
    refresh("B");
    // Asking, so the delete opens a modal WarningDlg for the activation to arrive during.
    MainModule::ConfirmDelete = true;
    QStringList heard; // when each selection change reached the window
    // Wraps the list's own Change handler, keeping a copy of it, so each report is recorded and
    // still passed on.
    list->Change = [&, change = list->Change] {
        // A modal widget marks the asking, and autoMode marks the delete still in progress.
        heard << (QApplication::activeModalWidget() ? "while asking" : window->autoMode ? "while deleting" : "after");
        if (change)
            change();
    };
    int activations = 0;
    // Queued with a zero delay, so it runs inside the dialog's modal loop and activates the
    // program exactly once.
    QTimer::singleShot(0, [&] {
        if (qobject_cast<class WarningDlg*>(QApplication::activeModalWidget())) {
            App()->Activate();
            ++activations;
        }
    });
    // Button 1 deletes, as in DeleteLibrary.
    answerSheet(1);
    window->DeleteLibrary(1);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(cells(0), (QStringList{"A", "C"}));
    // filter("while") keeps the reports heard during the asking or the delete; none may remain.
    EXPECT_EQ(heard.filter("while"), QStringList());
    EXPECT_FALSE(heard.isEmpty()) << "the outcome is reported once the delete is done";
    EXPECT_FALSE(list->disableChange);
}

TEST_F(LibraryEntriesTest, LockedRowsAskFirst)
{
    ListBox3* list = window->LibraryList();
    MainModule::ConfirmDelete = false;
    const struct {
        const char* what;
        const char* answer; // nullptr: the sheet is cancelled
        bool unlocked;
    } cases[] = {
        {"cancelled", nullptr, false},
        {"the right password", "secret", true},
    };
    for (const auto& c : cases) {
        QDir(listFolder()).removeRecursively();
        QDir().mkpath(listFolder());
        entry(library("Safe"), "Safe");
        setResource("Safe", 1500, PasswordRecord::make("secret").toUtf8());
        // A null answer cancels the password sheet.
        passwordAnswer = c.answer ? QString(c.answer) : QString();
        passwordSheets = 0;

        refresh("Safe");
        ASSERT_EQ(list->Cell(0, 4), "true") << c.what;
        // A locked row asks for its password first; the edit starts only when the right one is
        // given.
        window->renameLibrary(0);
        EXPECT_EQ(window->EditMode, c.unlocked) << c.what;
        EXPECT_EQ(list->Cell(0, 4), c.unlocked ? "false" : "true") << c.what;
        window->EditMode = false;
        window->EditCellTimer()->setMode(0);

        refresh("Safe", true);
        window->DeleteLibrary(0);
        EXPECT_EQ(exists("Safe"), !c.unlocked) << c.what;
        // Once the right password unlocks the row for the rename, the delete asks no more: one
        // sheet. Cancelled, the delete asks again and is refused again: two sheets.
        EXPECT_EQ(passwordSheets, c.unlocked ? 1 : 2) << c.what << ": an unlocked row asks no more";
    }
    // An unprotected row starts its rename at once, without a sheet.
    passwordSheets = 0;
    entry(library("Open"), "Open");
    refresh("Open");
    window->renameLibrary(rowNamed("Open"));
    EXPECT_TRUE(window->EditMode);
    EXPECT_EQ(passwordSheets, 0);
}

// An entry whose name is not UTF-8 is a row that shows its bad bytes escaped, and
// is deleted and renamed by its own bytes, with its sidecar and companions; a valid
// name that reads like the escape is another entry.
TEST_F(LibraryEntriesTest, NamesThatAreNotUtf8)
{
    const struct {
        const char* what;
        QByteArray bytes;
        const char* shown;
    } cases[] = {
        {"two bad bytes", "Bad\xFF\xFEName", "Bad\\xFF\\xFEName"},
        {"a lone continuation byte", "\x80", "\\x80"},
        {"backslash text", "Bad\\xFF", "Bad\\xFF"},
    };
    const QString lib = library("Lib");
    for (const auto& c : cases) {
        for (const bool rename : {false, true}) {
            QDir(listFolder()).removeRecursively();
            QDir().mkpath(listFolder());
            entry(lib, "Made");
            setResource("Made", 1501, "account");
            writeFile("Library/Preferences/Shelvana/SVList/TB_Made.jpg", "thumbnail");
            // Works in raw bytes, since these names cannot all be held as text.
            const QByteArray folder = QFile::encodeName(listFolder()) + "/";
            for (const QByteArray& prefix : {QByteArray(), QByteArray("._"), QByteArray("TB_")}) {
                const QByteArray suffix = prefix == "TB_" ? ".jpg" : "";
                // POSIX rename on the bytes gives the entry, its sidecar and its thumbnail the bad
                // name, with no conversion through Qt's file-name encoding.
                ASSERT_EQ(::rename(folder + prefix + "Made" + suffix, folder + prefix + c.bytes + suffix), 0);
            }
            refresh();
            // decode gives the text the program keeps for these bytes, and shown is its escaped
            // display form.
            const QString name = FileName::decode(c.bytes);
            ASSERT_EQ(FileCalls::names(listFolder()).size(), 3) << c.what;
            ASSERT_EQ(cells(0), QStringList{name}) << c.what;
            EXPECT_EQ(FileName::shown(name), c.shown) << c.what;
            // The sidecar's resource still reads through the undecodable name.
            EXPECT_EQ(cells(5), QStringList{"account"}) << c.what << ": its sidecar is read";
            if (rename) {
                ASSERT_EQ(LibraryEntries::rename(listFolder(), name, "Good"), LibraryEntries::Rename::Done) << c.what;
                EXPECT_EQ(FileCalls::names(listFolder()), (QStringList{"._Good", "Good", "TB_Good.jpg"})) << c.what;
            } else {
                MainModule::ConfirmDelete = false;
                window->DeleteLibrary(0);
                EXPECT_EQ(FileCalls::names(listFolder()), QStringList()) << c.what;
            }
        }
    }
}

// An entry may have any name: one named like another entry's companion is no
// companion. No delete, rename, add or new library changes another entry: each keeps
// its file (its inode), its sidecar and their bytes, an alias file or a link alike,
// and stays a row; nothing is kept aside.
TEST_F(LibraryEntriesTest, EntriesNamedLikeCompanionsAreNoCompanions)
{
    // A library of the photo application: a folder with its album data.
    const auto library = [this](const QString& name) {
        // This lambda hides the fixture's library() for the rest of the test, so every library
        // made below is a folder holding an album data file.
        writeFile("Libraries/" + name + "/AlbumData.xml",
                  "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Application Version</key>"
                  "<string>9.1</string></dict></plist>");
        return home() + "/Libraries/" + name;
    };
    // These carry the names of the subject's companions, but each is an entry of its own.
    const auto lookAlikes = [](const QString& name) { return companionsOf(name); };
    // The Select button's action is kept and replaced, and the guard puts it back.
    const std::function<void()> press = window->SelectMB()->Action;
    const auto restore = qScopeGuard([this, press] { window->SelectMB()->Action = press; });
    window->SelectMB()->Action = [] {}; // a new library is not launched here
    // In "three added together", "LD_Trip 2009" and "Trip 2009.plist" are added with "Trip 2009",
    // and all three become rows.
    const struct {
        const char* what;
        QString subject;    // the entry operated on; "" none before
        QStringList others; // the entries beside it
        std::function<void()> run;
        QStringList after; // the rows after
    } cases[] = {
        {"delete", "Trip", lookAlikes("Trip"), [this] { window->DeleteLibrary(rowNamed("Trip")); }, lookAlikes("Trip")},
        {"rename", "Trip", lookAlikes("Trip") + lookAlikes("Voyage"),
         [this] {
             const int row = rowNamed("Trip");
             window->SaveLibraryName = "Trip";
             window->LibraryList()->setCell(row, 0, "Voyage");
             window->RenameItem(row);
         },
         lookAlikes("Trip") + lookAlikes("Voyage") + QStringList{"Voyage"}},
        {"add", "", lookAlikes("Trip"), [&] { window->AddItem(FolderItem(library("Trip")), true); },
         lookAlikes("Trip") + QStringList{"Trip"}},
        {"new library", "", lookAlikes("Trip"),
         [this] { window->makeNewLibrary(FolderItem(makeDir("New") + "/Trip"), true, false); },
         lookAlikes("Trip") + QStringList{"Trip"}},
        {"three added together",
         "",
         {},
         [&] {
             QList<FolderItem> items;
             for (const char* name : {"LD_Trip 2009", "Trip 2009.plist", "Trip 2009"})
                 items << FolderItem(library(name));
             App()->OpenDocuments(items);
         },
         {"LD_Trip 2009", "Trip 2009", "Trip 2009.plist"}},
    };
    // The entry file and its sidecar: inode, birth and bytes (a link's target).
    const auto stateOf = [this](const QString& name) {
        QStringList state;
        for (const QString& file : {name, "._" + name}) {
            const QString path = listFolder() + "/" + file;
            // The inode and birth time catch a file replaced, the bytes catch one rewritten, and
            // "none" marks a file that is absent, such as a link's missing sidecar.
            const auto identity = FileCalls::identityOf(path);
            state << (identity ? QString("%1 %2").arg(identity->inode).arg(identity->bornNs) : "none")
                  << (FileCalls::kindOf(path) == FileCalls::Kind::Link ? FileCalls::linkTarget(path)
                                                                       : contentsOf(path).toHex());
        }
        return state;
    };
    writeFile("Library/Preferences/com.apple.iPhoto.plist",
              PropertyList::serialize(QVariantMap{{"RootDirectory", "/old"}}, PropertyList::Format::XML));
    // Saving is on, so operations write saved copies ("name.plist"), which must never land on a
    // look-alike entry.
    MainModule::saveIPhotoPrefs = true;
    MainModule::supressTipEmptyFolder = true;
    for (const auto& c : cases) {
        // Each case runs once with alias-file entries and once with symbolic links.
        for (const bool links : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (links ? ", links" : ", alias files"));
            QDir(home() + "/Library/Preferences/Shelvana").removeRecursively();
            QDir(home() + "/Libraries").removeRecursively();
            QDir(home() + "/New").removeRecursively();
            QDir().mkpath(listFolder());
            if (!c.subject.isEmpty())
                entry(library(c.subject), c.subject);
            for (const QString& name : c.others) {
                const QString target = library(name);
                // A link entry gets no sidecar, so its sidecar state reads "none".
                if (links) {
                    ASSERT_TRUE(FileCalls::makeLink(target, listFolder() + "/" + name));
                } else {
                    entry(target, name);
                    // Alias entries also get a sidecar resource, whose bytes must survive.
                    setResource(name, 1502, "3;4");
                }
            }
            QList<QStringList> before;
            for (const QString& name : c.others)
                before << stateOf(name);
            refresh(c.subject);
            {
                // Scoped so that answers sees only the run's messages, and none are allowed.
                WarningAnswers answers;
                c.run();
                // Lets queued work from the operation finish before the state is compared.
                QApplication::processEvents();
                EXPECT_EQ(answers.messages, QStringList{});
            }
            // Rebuilt from disk, so the rows compared are what the disk now holds.
            refresh();
            for (qsizetype i = 0; i < c.others.size(); ++i)
                EXPECT_EQ(stateOf(c.others[i]), before[i]) << qPrintable(c.others[i]);
            QStringList rows = c.after;
            // Both sides are sorted ignoring letter case, as the list's own order is not the point
            // here.
            rows.sort(Qt::CaseInsensitive);
            QStringList shown = cells(0);
            shown.sort(Qt::CaseInsensitive);
            EXPECT_EQ(shown, rows);
            // Only SVList may remain under the program's preferences folder, so nothing was set
            // aside.
            EXPECT_EQ(listing(home() + "/Library/Preferences/Shelvana"), QStringList{"SVList"}) << "nothing kept aside";
        }
    }
    window->launcher()->setMode(0);
}
