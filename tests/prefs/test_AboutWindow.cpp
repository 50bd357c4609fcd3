// The About sheet: the mail-donation toggle and what it shows, copying the address,
// the links, the first-launch count, and the version texts.
#include "PrefsFixture.h"
#include "core/MainModulePrefs.h"
#include "core/Menu.h"
#include "mainwindow/ListWindow.h"
#include "prefs/AboutWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

// The recorder is a member, so it is built before SetUp and removed after TearDown, catching every
// open during the test.
class AboutWindowTest : public PrefsFixture {
protected:
    void SetUp() override
    {
        PrefsFixture::SetUp();
        about = AboutWindow();
    }
    void TearDown() override
    {
        // Closing through OK restores the list window's title and the menus before the preferences
        // teardown runs.
        about->OKPB->click();
        PrefsFixture::TearDown();
    }
    void showActive()
    {
        about->show();
        // Needed because the offscreen platform activates a window only on its first showing.
        activate(about);
    }

    class AboutWindow* about = nullptr;
    AddressRecorder recorder;
};

} // namespace

TEST_F(AboutWindowTest, MailDonationToggleSwitchesThePanelAndCopy)
{
    showActive();
    // Each step runs its action, then the same checks compare the panel against byMail; the final
    // OK step closes the sheet and reopens it, which expects the toggle back off.
    const struct {
        const char* what;
        std::function<void()> act;
        bool byMail;
    } steps[] = {
        {"first click", [this] { about->SnailMailBB->click(); }, true},
        {"second click", [this] { about->SnailMailBB->click(); }, false},
        {"click again", [this] { about->SnailMailBB->click(); }, true},
        {"OK",
         [this] {
             about->OKPB->click();
             showActive();
         },
         false},
    };
    for (const auto& step : steps) {
        step.act();
        // Recomputes menu enabling so EditCopy reflects the current panel.
        Menu()->updateEnabling();
        EXPECT_EQ(about->DonationST->isHidden(), step.byMail) << step.what;
        EXPECT_EQ(about->SnailMailDonateST->isHidden(), !step.byMail) << step.what;
        EXPECT_EQ(about->AddressEF->isHidden(), !step.byMail) << step.what;
        EXPECT_EQ(about->copyAddressPB->isHidden(), !step.byMail) << step.what;
        EXPECT_EQ(EditCopy()->isEnabled(), step.byMail) << step.what;
        EXPECT_FALSE(FileQuit()->isEnabled()) << step.what;
        // Revealing the address must not select it.
        EXPECT_FALSE(about->AddressEF->textCursor().hasSelection()) << step.what;
    }
}

TEST_F(AboutWindowTest, AddressIsSelectedWholeAndCopied)
{
    showActive();
    about->SnailMailBB->click();
    QApplication::clipboard()->setText("before");
    // A single click in the address field is expected to select all of its text, checked by
    // comparing the lengths.
    QTest::mouseClick(about->AddressEF->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(about->AddressEF->textCursor().selectedText().size(), about->AddressEF->toPlainText().size());
    Menu()->dispatch("EditCopy");
    EXPECT_EQ(QApplication::clipboard()->text(), about->AddressEF->toPlainText()) << "Edit > Copy";

    QApplication::clipboard()->setText("before");
    // A fresh cursor clears the selection, yet the copy button must still copy the whole address.
    about->AddressEF->setTextCursor(QTextCursor(about->AddressEF->document()));
    about->copyAddressPB->click();
    EXPECT_EQ(QApplication::clipboard()->text(), about->AddressEF->toPlainText()) << "whatever is selected";
    // Three line breaks mean four lines.
    EXPECT_EQ(about->AddressEF->toPlainText().count('\n'), 3) << "four lines";
}

TEST_F(AboutWindowTest, LinksOpenTheirTargetsAndStayVisited)
{
    showActive();
    const struct {
        QLabel* link;
        QWidget* button;
        const char* target;
    } cases[] = {
        {about->StaticText3, nullptr, "https://www.shelvana.org/"},
        {about->StaticText4, nullptr, "mailto:support@shelvana.org"},
        {nullptr, about->BevelButton1, "https://www.shelvana.org/donate"},
        {nullptr, about->BevelButton2, "https://www.shelvana.org/universal"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so every case expects exactly its one address.
        recorder.opened.clear();
        if (c.link) {
            EXPECT_EQ(c.link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
            // The label color is expected to change on press and again on release.
            QTest::mousePress(c.link, Qt::LeftButton);
            EXPECT_EQ(c.link->palette().color(QPalette::WindowText), QColor(200, 0, 0));
            // The release lands outside the label, yet the test still expects the target to have
            // been opened once.
            QTest::mouseRelease(c.link, Qt::LeftButton, {}, QPoint(-40, -40));
            EXPECT_EQ(c.link->palette().color(QPalette::WindowText), QColor(150, 0, 150));
        } else {
            // The buttons are stored as QWidget and cast back in order to call click.
            static_cast<QToolButton*>(c.button)->click();
        }
        EXPECT_EQ(recorder.opened, QStringList{c.target});
    }
}

TEST_F(AboutWindowTest, FirstActivationEndsTheFirstLaunch)
{
    const struct {
        int before, after;
    } cases[] = {{1, 2}, {2, 2}, {7, 7}};
    for (const auto& c : cases) {
        MainModule::launchCount = c.before;
        showActive();
        EXPECT_EQ(MainModule::launchCount, c.after) << c.before;
        // While the sheet is open, the list window takes its title, and it gets the plain title
        // back after OK.
        EXPECT_EQ(ListWindow()->windowTitle(), "About Shelvana");
        about->OKPB->click();
        EXPECT_EQ(ListWindow()->windowTitle(), "Shelvana");
    }
}

TEST_F(AboutWindowTest, VersionTexts)
{
    about->setVersionTexts("1.3.8", 138);
    EXPECT_EQ(about->VersionST->text(), "Version 1.3.8");
    EXPECT_EQ(about->BuildST->text(), "Build 138");
}

TEST_F(AboutWindowTest, ReturnAndEscapeBothPressOK)
{
    // Each pass reopens the sheet and turns the toggle on, then checks that the key both closes
    // the sheet and turns the toggle off.
    for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
        showActive();
        about->SnailMailBB->click();
        QTest::keyClick(about, Qt::Key(key));
        EXPECT_FALSE(about->isVisible()) << key;
        EXPECT_FALSE(about->SnailMailBB->isChecked()) << key;
    }
}
