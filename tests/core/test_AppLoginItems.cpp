/*
 * Tests App's login-item helpers on stub bundles, where adding, finding and removing match the
 * bundle by its location. It also checks how isAppInLoginItems is logged, and tests
 * LoginItemStep::change. That function applies a wanted state, tells a failed change with the
 * system's error text, and passes the resulting presence to a callback before any notice. SetUp
 * builds a "Shelvana Menu" stub inside Shelvana.app's Resources folder, and TearDown resets the
 * log state and tabLevel. FileCalls::setFault makes a chosen kind of file call fail with a given
 * errno.
 */
#include "StubBundles.h"
#include "TestHome.h"
#include "WarningAnswers.h"
#include "core/App.h"
#include "core/LoginItemStep.h"
#include "core/MainModuleLog.h"
#include "framework/FileCalls.h"
#include "platform/LoginItems.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <optional>

namespace {

class AppLoginItems : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        menu = FolderItem(
            makeStubBundle(home() + "/Shelvana.app/Contents/Resources", {.name = "Shelvana Menu", .creator = "ShvM"}));
    }
    void TearDown() override
    {
        MainModule::logMode = 0;
        MainModule::logFile = FolderItem();
        MainModule::tabLevel.clear();
        TestHome::TearDown();
    }
    FolderItem menu;
};

} // namespace

TEST_F(AppLoginItems, AddedOnceFoundByLocationRemovedOnce)
{
    EXPECT_FALSE(App()->isAppInLoginItems(menu));
    EXPECT_TRUE(App()->addAppToLoginItems(menu));
    // A second add returns false and leaves the count at 1.
    EXPECT_FALSE(App()->addAppToLoginItems(menu)); // already there: nothing added
    EXPECT_EQ(LoginItems().Count(), 1);
    EXPECT_TRUE(App()->isAppInLoginItems(menu));

    // Another copy of the same application elsewhere is another login item.
    const FolderItem copy(makeStubBundle(home() + "/Other", {.name = "Shelvana Menu", .creator = "ShvM"}));
    // A bundle with the same name and creator at another path is not found, so matching is by
    // location.
    EXPECT_FALSE(App()->isAppInLoginItems(copy));

    EXPECT_TRUE(App()->removeAppFromLoginItems(menu));
    EXPECT_FALSE(App()->removeAppFromLoginItems(menu));
    EXPECT_FALSE(App()->isAppInLoginItems(menu));
    EXPECT_EQ(LoginItems().Count(), 0);
}

TEST_F(AppLoginItems, RemoveTakesOnlyTheFirstOfTwoItems)
{
    // AddFile adds the same path twice; one remove takes only one entry, so the menu is still
    // found.
    ASSERT_TRUE(LoginItems().AddFile(menu.posixPath(), false));
    ASSERT_TRUE(LoginItems().AddFile(menu.posixPath(), false));
    EXPECT_TRUE(App()->removeAppFromLoginItems(menu));
    EXPECT_EQ(LoginItems().Count(), 1);
    EXPECT_TRUE(App()->isAppInLoginItems(menu));
}

TEST_F(AppLoginItems, NilMissingAndDeletedApplicationsArePassedOver)
{
    const FolderItem gone(makeStubBundle(home() + "/Apps", {.name = "Gone", .creator = "gone"}));
    ASSERT_TRUE(App()->addAppToLoginItems(gone));
    QDir(gone.posixPath()).removeRecursively();
    ASSERT_TRUE(App()->addAppToLoginItems(menu));

    // For a nil item and a deleted bundle, all three calls return false; the deleted bundle's
    // earlier entry stays in the list.
    for (const FolderItem& app : {FolderItem(), gone}) {
        EXPECT_FALSE(App()->isAppInLoginItems(app));
        EXPECT_FALSE(App()->addAppToLoginItems(app));
        EXPECT_FALSE(App()->removeAppFromLoginItems(app));
    }
    EXPECT_TRUE(App()->isAppInLoginItems(menu));
    EXPECT_TRUE(App()->removeAppFromLoginItems(menu));
    EXPECT_EQ(LoginItems().Count(), 1); // the deleted application's entry stays untouched
}

TEST_F(AppLoginItems, TheTestIsLoggedWithItsAnswerAndTheIndentationComesBack)
{
    MainModule::logFile = FolderItem(home() + "/SV Log");
    MainModule::logMode = 2;
    App()->isAppInLoginItems(menu);
    App()->addAppToLoginItems(menu);
    App()->isAppInLoginItems(menu);
    App()->isAppInLoginItems(FolderItem());
    QFile log(home() + "/SV Log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    QStringList messages;
    // Entries are CR-separated; the text after the first ": " is the message, with the prefix
    // before it dropped.
    for (const QString& entry : QString::fromUtf8(log.readAll()).split('\r', Qt::SkipEmptyParts))
        messages.append(entry.section(": ", 1));
    const QString enter = "Enter App.isAppInLoginItems";
    const QString no = "Exit App.isAppInLoginItems (answer: NO)";
    const QString yes = "Exit App.isAppInLoginItems (answer: YES)";
    // There are four enter/exit pairs for three direct calls, so addAppToLoginItems also runs the
    // test once. It answers NO, since the menu is not yet added. The nil item is logged too.
    EXPECT_EQ(messages, (QStringList{enter, no, enter, no, enter, yes, enter, no}));
    // Every Enter is matched by its Exit, so the indentation stack ends empty.
    EXPECT_TRUE(MainModule::tabLevel.isEmpty());
}

// The step of the start and of Preferences OK: a change that cannot be made is told
// with the system's reason, and the answer is what the login items hold.
TEST_F(AppLoginItems, AChangeThatCannotBeMadeIsToldAndAnswersWhatIsThere)
{
    using Call = FileCalls::Call;
    const FolderItem gone(home() + "/Gone/Shelvana Menu.app");
    const struct {
        const char* what;
        FolderItem app;
        bool wanted;
        Call call;
        int error;
        bool answer;
        // A failed add answers false and tells the errno's text. A failed remove still answers
        // true, since the item stays. A companion that does not exist answers the wanted state and
        // tells nothing.
        QString told;
    } cases[] = {
        {"add, no permission", menu, true, Call::Create, EACCES, false,
         "Shelvana could not make a login item of \"Shelvana Menu\": Permission denied."},
        {"add, folder read-only", menu, true, Call::Rename, EROFS, false,
         "Shelvana could not make a login item of \"Shelvana Menu\": Read-only file system."},
        {"add, nothing failing", menu, true, Call::Create, 0, true, {}},
        {"remove, I/O error", menu, false, Call::Unlink, EIO, true,
         "Shelvana could not remove the login item of \"Shelvana Menu\": Input/output error."},
        {"remove, nothing failing", menu, false, Call::Unlink, 0, false, {}},
        {"add, the companion is missing: the setting stays", gone, true, Call::Create, EACCES, true, {}},
    };
    for (const auto& c : cases) {
        // Only the case's kind of call fails, and an error of 0 means no failure.
        FileCalls::setFault([&c](Call call, const QString&) { return call == c.call ? c.error : 0; });
        WarningAnswers answers;
        std::optional<bool> followed;
        // The callback gets the presence after the change and must run before any warning is
        // recorded.
        const bool answer = LoginItemStep::change(c.app, c.wanted, nullptr, [&](bool present) {
            followed = present;
            EXPECT_TRUE(answers.messages.isEmpty()) << c.what << ": followed before the notice";
        });
        EXPECT_EQ(followed, std::optional<bool>(answer)) << c.what;
        FileCalls::setFault({});
        EXPECT_EQ(answer, c.answer) << c.what;
        // Only the cases on menu touch its login item, so after the "gone" case menu is not in the
        // list.
        EXPECT_EQ(App()->isAppInLoginItems(menu), c.app == menu ? c.answer : false) << c.what;
        EXPECT_EQ(answers.messages, c.told.isEmpty() ? QStringList() : QStringList{c.told}) << c.what;
    }
}
