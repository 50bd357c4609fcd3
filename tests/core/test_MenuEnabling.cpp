// The application's menu enabling: the Window menu follows the main window and the
// window in front; Preferences only while the main window shows.
#include "WaitUntil.h"
#include "core/App.h"
#include "core/Menu.h"
#include "mainwindow/ListWindow.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Shows the window, asks for it to be activated and waits until it is active; a failed ASSERT
// returns only from this helper.
void showInFront(QWidget* window)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(waitUntilActive(window));
}

} // namespace

TEST(MenuEnabling, WindowMenuFollowsTheWindows)
{
    struct Case {
        const char* what;
        bool mainShown;
        const char* frontTitle; // another window in front; nullptr: none
        const char* windowItem;
        bool prefsEnabled;
        const char* closeItem; // nullptr: the separator and Close are hidden
    };
    const Case cases[] = {
        {"no window", false, nullptr, "Show Shelvana Window", false, nullptr},
        {"main window in front", true, nullptr, "Hide Shelvana Window", true, nullptr},
        {"search window in front", true, "Library Search", "Hide Shelvana Window", true, "Close Library Search"},
        {"only the search window", false, "Library Search", "Show Shelvana Window", false, "Close Library Search"},
        {"main title in another case", true, "sHeLvAnA", "Hide Shelvana Window", true, nullptr},
    };
    for (const Case& c : cases) {
        // Every case starts with the main window hidden, so a window shown in an earlier case
        // cannot carry over.
        ListWindow()->hide();
        if (c.mainShown)
            showInFront(ListWindow());
        std::unique_ptr<QWidget> other;
        if (c.frontTitle) {
            other = std::make_unique<QWidget>();
            other->setWindowTitle(c.frontTitle);
            showInFront(other.get());
        }
        // Close is disabled first, so the check below shows that EnableMenuItems enables it again.
        WindowCloseWindow()->setEnabled(false);

        // EnableMenuItems runs once per case, after the windows have been arranged.
        App()->EnableMenuItems();
        EXPECT_TRUE(AppleAboutShelvana()->isEnabled()) << c.what;
        EXPECT_TRUE(WindowShelvana()->isEnabled()) << c.what;
        EXPECT_EQ(WindowShelvana()->text(), c.windowItem) << c.what;
        EXPECT_EQ(FilePreferences()->isEnabled(), c.prefsEnabled) << c.what;
        EXPECT_TRUE(WindowCloseWindow()->isEnabled()) << c.what;
        EXPECT_EQ(WindowCloseWindow()->isVisible(), c.closeItem != nullptr) << c.what;
        EXPECT_EQ(WIndowDiv1()->isVisible(), c.closeItem != nullptr) << c.what;
        if (c.closeItem) {
            EXPECT_EQ(WindowCloseWindow()->text(), c.closeItem) << c.what;
        }
    }
    ListWindow()->hide();
}

// Before a menu opens the application's enabling runs, then the front window's.
TEST(MenuEnabling, FrontWindowAdjustsAfterTheApplication)
{
    QWidget dialog;
    dialog.setWindowTitle("Preferences");
    // The enabler is tied to the dialog and runs only while the dialog is the front window.
    Menu()->setEnabler(&dialog, [] { FilePreferences()->setEnabled(false); });
    showInFront(&dialog);
    showInFront(ListWindow());
    // With the main window in front the dialog's enabler does not run, so Preferences stays
    // enabled.
    Menu()->updateEnabling();
    EXPECT_TRUE(FilePreferences()->isEnabled());

    showInFront(&dialog);
    // With the dialog in front, the application's enabling runs first and the dialog's runs after
    // it, so the dialog's "disabled" is what remains.
    Menu()->updateEnabling();
    EXPECT_FALSE(FilePreferences()->isEnabled());
    // The Close item takes the front window's title.
    EXPECT_EQ(WindowCloseWindow()->text(), "Close Preferences");
    // The main window is hidden so later tests start without it showing.
    ListWindow()->hide();
}
