// A name being edited in place is the user's until Return or Escape: a hand-over, an
// activation and a refresh wait for the edit, and what they bring comes after it.
#include "HandedOver.h"
#include "LibraryFixture.h"
#include "RecordedWarnings.h"
#include "WaitUntil.h"
#include "core/App.h"
#include "core/AppEvents.h"
#include "core/MainModulePrefs.h"
#include "core/Menu.h"
#include "core/PrefsWindows.h"
#include "framework/FileCalls.h"
#include "mainwindow/ListBox3.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <functional>

namespace {

class EditInPlace : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        PrefsWindows::apply(PrefsWindows::defaults());
        MainModule::supressTipEmptyFolder = true;
        entry(library("Alpha"));
        entry(library("Trip"));
        refresh();
        window->setMenuBar(Menu()->createMenuBar(window));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(waitUntilActive(window));
        list = window->LibraryList();
    }
    void TearDown() override
    {
        PrefsWindows::forget();
        LibraryFixture::TearDown();
    }

    // Selects the row and starts its rename by the menu's key, as the user does.
    QLineEdit* startRename(const QString& name)
    {
        list->setListIndex(rowNamed(name));
        list->setFocus();
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        return qobject_cast<QLineEdit*>(list->cellEditor());
    }
    // Lets the event loop run a while before checking that something did not happen:
    // there is no condition to wait for then.
    static void letTheEventLoopRun() { letEventsRunFor(100); }
    QStringList sortedNames() const
    {
        QStringList names = cells(0);
        names.sort();
        return names;
    }

    ListBox3* list = nullptr;
};

} // namespace

// A folder handed over while a name is typed is added once Return has renamed the row.
// The Return that ends the edit is the editor's alone: the list does not take it as
// its own key (which starts a rename, or a launch).
TEST_F(EditInPlace, AHandOverWaitsForTheNameBeingTyped)
{
    const QString handed = library("Handed");
    QPointer<QLineEdit> editor = startRename("Trip");
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, "Typed");

    HandedOver::take({handed});
    letTheEventLoopRun();
    ASSERT_TRUE(editor) << "the edit stays open";
    EXPECT_EQ(editor->text(), "Typed");
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_TRUE(window->EditMode);
    EXPECT_EQ(sortedNames(), QStringList({"Alpha", "Trip"})) << "nothing added under the edit";

    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    QTest::keyClick(editor, Qt::Key_Return);
    // The add follows the rename through the event loop.
    waitUntil([this] { return exists("Handed"); });
    qInstallMessageHandler(previous);
    EXPECT_FALSE(window->EditMode);
    EXPECT_EQ(warnings.filter("edit").join('\n'), "") << "no second edit begun";
    EXPECT_TRUE(exists("Typed"));
    EXPECT_FALSE(exists("Trip"));
    EXPECT_TRUE(exists("Handed")) << "added after the rename";
    EXPECT_EQ(sortedNames(), QStringList({"Alpha", "Handed", "Typed"}));
}

// What would take the edit away from the user leaves it open with its text; Escape
// then ends it with the old name, and a refresh asked for meanwhile follows.
TEST_F(EditInPlace, TheEditOutlivesActivationsAndRefreshes)
{
    QWidget elsewhere;
    const struct {
        const char* what;
        std::function<void()> happen;
        QStringList rowsAfter;
    } cases[] = {
        {"the application activated", [] { App()->Activate(); }, {"Alpha", "Later", "Trip"}},
        {"the window deactivated and activated again",
         [&] {
             elsewhere.show();
             elsewhere.activateWindow();
             EXPECT_TRUE(waitUntilActive(&elsewhere));
             window->activateWindow();
             EXPECT_TRUE(waitUntilActive(window));
         },
         {"Alpha", "Trip"}},
        {"a refresh of the list", [this] { window->RefreshList("Alpha", false, true); }, {"Alpha", "Later", "Trip"}},
    };
    for (const auto& c : cases) {
        QPointer<QLineEdit> editor = startRename("Trip");
        ASSERT_TRUE(editor) << c.what;
        QTest::keyClicks(editor, "Typed");
        entry(library("Later"));
        c.happen();
        letTheEventLoopRun();
        ASSERT_TRUE(editor) << c.what << ": the edit stays open";
        EXPECT_EQ(editor->text(), "Typed") << c.what;
        EXPECT_TRUE(editor->hasFocus()) << c.what;
        EXPECT_EQ(sortedNames(), QStringList({"Alpha", "Trip"})) << c.what << ": the rows wait";

        QTest::keyClick(editor, Qt::Key_Escape);
        waitUntil([&] { return !window->EditMode && sortedNames() == c.rowsAfter; });
        EXPECT_FALSE(window->EditMode) << c.what;
        EXPECT_TRUE(exists("Trip")) << c.what;
        EXPECT_FALSE(exists("Typed")) << c.what;
        EXPECT_EQ(sortedNames(), c.rowsAfter) << c.what << ": a refresh follows the edit";
        for (const char* name : {"/Later", "/._Later"})
            FileCalls::unlink(listFolder() + name);
        refresh();
    }
}

// The name typed again in other letter case, as the user does it: the entry takes it,
// and its row names the entry as the list folder does and stays selected.
TEST_F(EditInPlace, ANameTypedInOtherLetterCaseRenamesTheEntry)
{
    QPointer<QLineEdit> editor = startRename("Trip");
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, "TRIP");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([this] { return !window->EditMode; }));
    EXPECT_TRUE(exists("TRIP"));
    EXPECT_FALSE(exists("Trip"));
    EXPECT_EQ(sortedNames(), QStringList({"Alpha", "TRIP"}));
    EXPECT_EQ(list->Cell(list->ListIndex(), 0), "TRIP");
}
