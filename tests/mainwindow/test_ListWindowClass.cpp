// The main window object: one hidden instance, its start values, and closing.
#include "WaitUntil.h"
#include "core/App.h"
#include "mainwindow/ListWindow.h"

#include <QGuiApplication>
#include <QTimer>
#include <gtest/gtest.h>

TEST(ListWindowClass, OneHiddenInstanceTitledShelvana)
{
    class ListWindow* window = ListWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window, ListWindow());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Shelvana");
}

TEST(ListWindowClass, FieldsKeepTheirValuesAcrossAccessorCalls)
{
    ListWindow()->libraryName = "Family";
    EXPECT_EQ(ListWindow()->libraryName, "Family");
}

TEST(ListWindowClass, StartValues)
{
    class ListWindow* window = ListWindow();
    // Row markers are 0, not -1, until the list is first refreshed.
    EXPECT_EQ(window->regiPhotoIndex, 0);
    EXPECT_EQ(window->regiAppsIndex, 0);
    EXPECT_EQ(window->registerOnQuitIndex, 0);
    EXPECT_EQ(window->regApertureIndex, 0);
    ASSERT_EQ(window->thumbNails.size(), 1u);
    EXPECT_EQ(window->thumbNails[0], nullptr);
    EXPECT_EQ(window->launchButtonIcon.size(), 6u);
    EXPECT_EQ(window->launchButtonIcon[0].size(), 3u);
    EXPECT_EQ(window->thumbSizeButtonIcon.size(), 3u);
    EXPECT_EQ(window->thumbSizeButtonIcon[0].size(), 6u);
    EXPECT_FALSE(window->createLibMode);
    EXPECT_FALSE(window->refreshNow);
    EXPECT_EQ(window->lastClickTicks, 0);
    EXPECT_TRUE(window->savedFolderName.isEmpty());
}

// Runs the event loop: closes the window, and ends the loop with 7 when the close
// did not end it (with 0) within giveUpMs.
static int loopResultAfterClose(int giveUpMs)
{
    QGuiApplication::setQuitOnLastWindowClosed(false); // only the window's own rule
    ListWindow()->show();
    QTimer::singleShot(0, [] { ListWindow()->close(); });
    QTimer::singleShot(giveUpMs, [] { QCoreApplication::exit(7); });
    return QCoreApplication::exec();
}

TEST(ListWindowClass, ClosingQuitsTheProgramDuringNormalUse)
{
    App()->QuittingNow = false;
    EXPECT_EQ(loopResultAfterClose(waitBoundMs), 0);
    EXPECT_FALSE(ListWindow()->isVisible());
}

TEST(ListWindowClass, ClosingDuringTheQuitSequenceOnlyHides)
{
    App()->QuittingNow = true;
    // The close must not end the loop: it is given a while in which nothing may end it.
    EXPECT_EQ(loopResultAfterClose(500), 7);
    EXPECT_FALSE(ListWindow()->isVisible());
    App()->QuittingNow = false;
}
