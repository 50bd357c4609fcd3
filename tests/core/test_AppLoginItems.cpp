#include "StubBundles.h"
#include "TestHome.h"
#include "core/App.h"
#include "core/MainModuleLog.h"
#include "platform/LoginItems.h"

#include <QDir>
#include <QFile>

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
    EXPECT_FALSE(App()->addAppToLoginItems(menu)); // already there: nothing added
    EXPECT_EQ(LoginItems().Count(), 1);
    EXPECT_TRUE(App()->isAppInLoginItems(menu));

    // Another copy of the same application elsewhere is another login item.
    const FolderItem copy(makeStubBundle(home() + "/Other", {.name = "Shelvana Menu", .creator = "ShvM"}));
    EXPECT_FALSE(App()->isAppInLoginItems(copy));

    EXPECT_TRUE(App()->removeAppFromLoginItems(menu));
    EXPECT_FALSE(App()->removeAppFromLoginItems(menu));
    EXPECT_FALSE(App()->isAppInLoginItems(menu));
    EXPECT_EQ(LoginItems().Count(), 0);
}

TEST_F(AppLoginItems, RemoveTakesOnlyTheFirstOfTwoItems)
{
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
    for (const QString& entry : QString::fromUtf8(log.readAll()).split('\r', Qt::SkipEmptyParts))
        messages.append(entry.section(": ", 1));
    const QString enter = "Enter App.isAppInLoginItems";
    const QString no = "Exit App.isAppInLoginItems (answer: NO)";
    const QString yes = "Exit App.isAppInLoginItems (answer: YES)";
    EXPECT_EQ(messages, (QStringList{enter, no, enter, no, enter, yes, enter, no}));
    EXPECT_TRUE(MainModule::tabLevel.isEmpty());
}
