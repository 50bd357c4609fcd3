// The application's own events and its menu handlers.
#include "TestHome.h"
#include "core/App.h"
#include "core/AppEvents.h"
#include "core/Menu.h"
#include "framework/Beep.h"
#include "mainwindow/ListWindow.h"
#include "prefs/AboutWindow.h"
#include "prefs/PrefsWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

class AppEventsTest : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        // Beeps are counted instead of sounded; TearDown removes the hook.
        Beep::setHook([this] { ++beeps; });
    }
    void TearDown() override
    {
        Beep::setHook({});
        TestHome::TearDown();
    }
    int beeps = 0;
};

TEST_F(AppEventsTest, OpenedVolumeOnlyBeeps)
{
    // A nil item opens nothing and does not beep; opening the volume root "/" beeps once.
    App()->OpenDocument(FolderItem());
    EXPECT_EQ(beeps, 0) << "nothing opened, nothing happens";
    App()->OpenDocument(FolderItem("/"));
    EXPECT_EQ(beeps, 1);
}

TEST_F(AppEventsTest, MenuHandlersShowAndHideTheMainWindow)
{
    ListWindow()->hide();
    bool mainShownUnderAbout = false;
    // This runs inside the About window's modal loop. It records whether the main window is
    // visible under it, then clicks OK to end that loop.
    QTimer::singleShot(0, [&] {
        mainShownUnderAbout = ListWindow()->isVisible() && QApplication::activeModalWidget() == AboutWindow();
        AboutWindow()->OKPB->click();
    });
    EXPECT_FALSE(App()->AppleAboutShelvana());
    EXPECT_TRUE(mainShownUnderAbout) << "About shows the main window first, then the About sheet modally";
    ListWindow()->hide();
    EXPECT_FALSE(App()->FilePreferences());
    EXPECT_TRUE(ListWindow()->isVisible()) << "Preferences shows the main window first";
    EXPECT_TRUE(PrefsWindow()->isVisible()) << "and the Preferences sheet over it";
    PrefsWindow()->CancelPB->click();

    // WindowShelvana toggles the main window: the first call hides it and the second shows it
    // again.
    EXPECT_FALSE(App()->WindowShelvana());
    EXPECT_FALSE(ListWindow()->isVisible());
    EXPECT_FALSE(App()->WindowShelvana());
    EXPECT_TRUE(ListWindow()->isVisible());
}

TEST_F(AppEventsTest, CloseWindowClosesTheFrontWindow)
{
    ListWindow()->hide();
    QWidget other;
    // The window is activated so that it is the front window WindowCloseWindow acts on.
    other.setWindowTitle("About Shelvana");
    other.show();
    other.activateWindow();
    EXPECT_FALSE(App()->WindowCloseWindow());
    EXPECT_FALSE(other.isVisible());
    EXPECT_FALSE(App()->WindowCloseWindow()) << "no window left: nothing to close";
}

} // namespace

TEST_F(AppEventsTest, TheApplicationsMenuItemsRunItsHandlers)
{
    // After binding, dispatching the item's name runs the same toggle as calling the handler
    // directly.
    bindApplicationMenuHandlers(*App());
    ListWindow()->show();
    Menu()->dispatch(QStringLiteral("WindowShelvana"));
    EXPECT_FALSE(ListWindow()->isVisible());
    Menu()->dispatch(QStringLiteral("WindowShelvana"));
    EXPECT_TRUE(ListWindow()->isVisible());
}
