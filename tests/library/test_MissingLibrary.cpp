// Help for a library that cannot be found, and relinking its entry.
#include "RegistrationFixture.h"

#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/WarningDlg.h"
#include "framework/FileName.h"
#include "framework/ResourceFork.h"
#include "library/MissingLibrary.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "platform/AliasRecord.h"
#include "platform/ScriptRunner.h"

#include <QApplication>
#include <QDir>
#include <QTextEdit>
#include <QTimer>

#include <sys/stat.h>

using namespace MainModule;

namespace {

// The position of the n-th case-blind, overlapping match of word (1-based).
qsizetype nthMatch(const QString& text, const QString& word, int n)
{
    // The search resumes one character after each match, so matches may overlap. For "Care Are",
    // "are" with n=2: the first match is at 1 and the search from 2 finds 5, which is returned. -1
    // comes back when there are fewer than n matches.
    qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive);
    while (at >= 0 && --n > 0)
        at = text.indexOf(word, at + 1, Qt::CaseInsensitive);
    return at;
}

// Installs a recording script runner, so the folder chooser is answered from scripts.answers and
// every call is kept. TearDown uninstalls it before the base teardown and restores both tip flags.
class MissingLibraryTest : public LibraryWindowFixture {
protected:
    void SetUp() override
    {
        LibraryWindowFixture::SetUp();
        ScriptRunner::setInstance(&scripts);
    }
    void TearDown() override
    {
        ScriptRunner::setInstance(nullptr);
        supressTipNonLibrary = false;
        supressTipEmptyFolder = false;
        LibraryWindowFixture::TearDown();
    }
    // A real entry (alias file with its record) for a library folder.
    FolderItem entryFor(const FolderItem& library) const { return App()->MakeAlias(library, listFolder); }
    // Presses a button of the sheet once it is up, keeping what it showed.
    void pressWhenShown(int button)
    {
        // The timer is parented to the window so it goes with the window if the sheet never
        // appears. deleteLater only takes effect back in the event loop, so stop() after it is
        // still valid.
        auto* poll = new QTimer(window);
        QObject::connect(poll, &QTimer::timeout, [this, poll, button] {
            auto* dialog = qobject_cast<class WarningDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll->deleteLater();
            poll->stop();
            // The document is cloned onto the window so it outlives the dialog that closes when
            // the button is clicked.
            shown = dialog->WarningMsgST->document()->clone(window);
            shownTitle = dialog->mainWindowTitle;
            shownButtons = {dialog->PB[0]->text(), dialog->PB[1]->text()};
            dialog->PB[button]->click();
        });
        poll->start(20);
    }

    RecordingScriptRunner scripts;
    // Stays null until a sheet is seen, which the ASSERT_TRUE(shown) checks rely on.
    QTextDocument* shown = nullptr;
    QString shownTitle;
    QStringList shownButtons;
};

// Where a name or location already contains "are" or "accidentally", the message's occurrence
// counts must skip those earlier matches and point at the advice phrases.
TEST_F(MissingLibraryTest, TheAdviceWordsAreFoundWhereverTheLettersOccurEarlier)
{
    const struct {
        const char* what;
        QString name;
        QString location;
    } cases[] = {
        {"plain", "Trip", ""},
        {"\"are\" in the name", "Clare's Photos", "/Volumes/Share/Clare's Photos\r\r"},
        {"both words in the location", "Trip", "  Volume (drive): Accidentally Yours\r  Library Name: Care Are\r\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MissingLibrary::Message m = MissingLibrary::build(c.name, c.location);
        // The location is inserted verbatim. When it is empty, "If you" follows directly after the
        // two blank lines.
        EXPECT_TRUE(m.text.startsWith(m.headline + "\r\rIts last known location was:\r\r" + c.location + "If you"));
        EXPECT_EQ(m.headline, "The Library '" + c.name + "' could not be found.");
        EXPECT_TRUE(m.text.mid(nthMatch(m.text, "accidentally", m.accidentallyOccurrence))
                        .startsWith("accidentally deleted the Library and"));
        EXPECT_TRUE(m.text.mid(nthMatch(m.text, "are", m.areOccurrence)).startsWith("are maintaining"));
    }
}

TEST_F(MissingLibraryTest, LastKnownLocationComesFromTheAliasRecord)
{
    // Four forms: a present library gives its path; a gone one gives its volume and name; one with
    // a server name adds a server line; a file that is no alias gives nothing.
    const FolderItem present = entryFor(library("Pictures/Present"));
    const FolderItem gone = entryFor(library("Pictures/Gone"));
    QDir(home() + "/Pictures/Gone").removeRecursively();
    const FolderItem served = entryFor(library("Pictures/Served"));
    // The served entry's alias record is rewritten with a server and volume, no UUID and a path
    // that does not exist, so only the server form can describe it.
    AliasRecord record = *AliasRecord::decode(served.openResourceFork()->getResource("alis", 0));
    record.serverName = "photos.local";
    record.volumeName = "Family";
    record.targetPath = "/nowhere/Served";
    record.volumeUuid.clear();
    served.openResourceFork()->addResource(record.encode(), "alis", 0);
    const FolderItem plain(writeFile("Library/Preferences/Shelvana/SVList/Plain", {}));

    // The volume line's text is taken from aliasInfo rather than written out, because it depends
    // on the machine.
    const QString volume = App()->aliasInfo(gone, -1);
    EXPECT_EQ(MissingLibrary::lastKnownLocation(present), home() + "/Pictures/Present\r\r");
    EXPECT_EQ(MissingLibrary::lastKnownLocation(gone), "  Volume (drive): " + volume + "\r  Library Name: Gone\r\r");
    EXPECT_EQ(MissingLibrary::lastKnownLocation(served),
              "  AppleShare server name: photos.local\r  Volume (drive): Family\r  Library Name: Served\r\r");
    EXPECT_EQ(MissingLibrary::lastKnownLocation(plain), "");
}

TEST_F(MissingLibraryTest, RelinkingRewritesOnlyTheAliasRecord)
{
    const FolderItem entry = entryFor(library("Pictures/Old"));
    // An unrelated resource is added so the test can show that relinking keeps it.
    entry.openResourceFork()->addResource("01record", "ShvK", 1500);
    QDir(home() + "/Pictures/Old").removeRecursively();
    const FolderItem moved = library("Elsewhere/Old");

    ASSERT_TRUE(MissingLibrary::relink(entry, moved));
    EXPECT_EQ(App()->resolveAlias(entry, false), moved);
    EXPECT_EQ(entry.openResourceFork()->getResource("ShvK", 1500), "01record");
    EXPECT_EQ(entry.openResourceFork()->resourceName("alis", 0), "");
    EXPECT_TRUE(entry.isAlias());
    // Relinking to a folder that does not exist fails and keeps the target already set.
    EXPECT_FALSE(MissingLibrary::relink(entry, FolderItem(home() + "/missing")));
    EXPECT_EQ(App()->resolveAlias(entry, false), moved);
}

TEST_F(MissingLibraryTest, TheSheetExplainsAndReLinkAsksForTheFolder)
{
    const FolderItem entry = entryFor(library("Pictures/Clare's Photos"));
    QDir(home() + "/Pictures/Clare's Photos").removeRecursively();

    pressWhenShown(0);
    window->helpWithMissingLibrary(entry);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shownTitle, "Missing Library");
    EXPECT_EQ(shownButtons, (QStringList{"OK", "Re-Link"}));
    EXPECT_TRUE(scripts.calls.isEmpty()) << "OK changes nothing";
    const QString text = shown->toPlainText();
    const auto styleAt = [this](qsizetype position) {
        QTextCursor cursor(shown);
        // A cursor's charFormat is that of the character before it, so stepping one past position
        // reads the character at position itself.
        cursor.setPosition(int(position) + 1);
        return cursor.charFormat();
    };
    EXPECT_EQ(styleAt(0).fontWeight(), QFont::Bold);
    EXPECT_TRUE(styleAt(text.indexOf("accidentally deleted")).fontItalic());
    EXPECT_TRUE(styleAt(text.indexOf("are maintaining")).fontItalic());
    // The "are" inside the name must stay upright, proving that the italic "are" is counted past
    // it.
    EXPECT_FALSE(styleAt(text.indexOf("are's Photos")).fontItalic());
    EXPECT_FALSE(styleAt(text.indexOf("If you")).fontItalic());

    // The chooser answers with an empty string, as if cancelled. The one call it records carries
    // the prompt text.
    scripts.answers["ASchooseFolder"] = QString();
    pressWhenShown(1);
    window->helpWithMissingLibrary(entry);
    ASSERT_EQ(scripts.calls.size(), 1);
    EXPECT_EQ(scripts.calls[0].values, QVariantList{"Choose the relocated Library."});
}

// A name that is not UTF-8 reads escaped in the sheet: in its headline, which is
// still made bold, and in the last known location.
TEST_F(MissingLibraryTest, ANameThatIsNotUtf8ShowsEscaped)
{
    // The folder is made with raw bytes through mkdir, then removed once the entry points at it,
    // so the library is missing with a name that is not valid text.
    const QByteArray folder = FileName::encode(makeDir("Pictures")) + "/Bad\xFF\xFEName";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    FolderItem entry = entryFor(FolderItem(FileName::decode(folder)));
    ASSERT_EQ(::rmdir(folder.constData()), 0);
    ASSERT_TRUE(entry.rename("Trip"));

    pressWhenShown(0);
    window->helpWithMissingLibrary(entry);
    ASSERT_TRUE(shown);
    const QString text = shown->toPlainText();
    EXPECT_TRUE(text.startsWith("The Library 'Trip' could not be found.")) << qPrintable(text);
    EXPECT_TRUE(text.contains("Library Name: Bad\\xFF\\xFEName")) << qPrintable(text);

    // Renaming the entry itself to the same bytes puts the escaped form into the headline. The
    // bold check reads a character just inside its end.
    ASSERT_TRUE(entry.rename(FileName::decode("Bad\xFF\xFEName")));
    pressWhenShown(0);
    window->helpWithMissingLibrary(entry);
    const QString headline = "The Library 'Bad\\xFF\\xFEName' could not be found.";
    EXPECT_TRUE(shown->toPlainText().startsWith(headline)) << qPrintable(shown->toPlainText());
    QTextCursor cursor(shown);
    cursor.setPosition(int(headline.size()) - 1);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold) << "the headline is found as shown";
    EXPECT_TRUE(entry.remove());
}

TEST_F(MissingLibraryTest, ARefusedFolderLeavesTheEntryAsItWas)
{
    const FolderItem entry = entryFor(library("Pictures/Old"));
    writeFile("Documents/letter.txt", "x");
    supressTipNonLibrary = true;
    // std::nullopt makes the chooser fail, and an empty string is a cancel. Each of the four
    // refusals must leave the alias pointing at Pictures/Old.
    const struct {
        const char* what;
        std::optional<QString> answer;
    } cases[] = {
        {"cancelled", QString()},
        {"chooser failed", std::nullopt},
        {"nothing there", home() + "/nowhere"},
        {"not a library", home() + "/Documents"},
    };
    for (const auto& c : cases) {
        scripts.answers["ASchooseFolder"] = c.answer;
        window->relinkLibrary(entry, FolderItem());
        EXPECT_EQ(App()->resolveAlias(entry, false).posixPath(), home() + "/Pictures/Old") << c.what;
    }
}

// A relinked entry's row is selected and shown, wherever the list's order puts it: here
// last of many, in a list sorted by name from Z to A.
TEST_F(MissingLibraryTest, TheRelinkedRowIsSelectedInView)
{
    FolderItem entry = entryFor(library("Pictures/Old"));
    ASSERT_TRUE(entry.rename("Aaa"));
    QDir(home() + "/Pictures/Old").removeRecursively();
    // Forty more entries, named Lib 00 to Lib 39. Sorted Z to A, they put Aaa last at row 40,
    // which is off-screen in a 300-pixel window until scrolled.
    for (int i = 0; i < 40; ++i)
        entryFor(library(QStringLiteral("Pictures/Lib %1").arg(i, 2, 10, QChar(u'0'))));
    supressTipEmptyFolder = true;
    ListBox3* list = window->LibraryList();
    list->setSortedColumn(0);
    list->setColumnSortDirection(0, -1);
    window->resize(500, 300);
    window->show();
    window->RefreshList("Aaa", false, true);
    ASSERT_EQ(list->ListIndex(), 40);
    list->setScrollPosition(40);

    // The relinked row must still be selected and still read "Aaa", and its rectangle must lie
    // wholly inside the viewport.
    window->relinkLibrary(App()->ListFolder.child("Aaa"), library("Pictures/Moved"));
    ASSERT_EQ(list->ListIndex(), 40);
    ASSERT_EQ(list->Cell(40, 0), "Aaa");
    const QRect row = list->visualRect(list->rows().index(40, 0));
    EXPECT_TRUE(list->viewport()->rect().contains(row))
        << "row at " << row.y() << ", the list showing " << list->viewport()->height() << " pixels";
}

} // namespace
