// The unlock, multi-unlock and new-password sheets on their own: the enabling
// rules, the key filter, Return, Tab and Escape, the length limits, the results,
// the pause after a wrong password, the caps-lock signs, the "I Forgot" chord,
// the padlock animation on a stopped clock and the menus; and the two questions.
#include "PasswordFixture.h"

#include "WaitUntil.h"
#include "core/Menu.h"
#include "core/WarningDlg.h"
#include "framework/KeyState.h"
#include "locking/EnterNewPasswordDlg.h"
#include "locking/EnterPasswordDlg.h"
#include "locking/PasswordQuestions.h"
#include "locking/PasswordRecord.h"
#include "mainwindow/CarbonEvents.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

// Indices into the unlock sheet's PB list. A sheet's result is set to the index of the button
// pressed, as the button-results test checks.
enum { Unlock = 0, Cancel = 1, Reset = 2, Delete = 3 };

class PasswordSheetsTest : public PasswordFixture {
protected:
    void TearDown() override
    {
        // The fake caps-lock state is reset so that a test that turned it on cannot change the
        // caps-lock signs in later tests.
        KeyState::setFakeCapsLock(std::nullopt);
        PasswordFixture::TearDown();
    }

    // The record is made fresh for each sheet, and the multi flag picks the EnterPasswordDlg2
    // variant. The caller owns the returned sheet.
    std::unique_ptr<EnterPasswordDlg> unlockSheet(bool multi, const QString& password = "abc123")
    {
        std::unique_ptr<EnterPasswordDlg> dlg(multi ? new EnterPasswordDlg2 : new EnterPasswordDlg);
        dlg->record = PasswordRecord::make(password);
        dlg->show();
        return dlg;
    }
    static bool on(QWidget* w) { return w->isEnabled(); }
    // Sends a raw key press carrying é as its text, so the key filter sees a non-ASCII character
    // without going through any keyboard layout.
    static void typeAccented(QWidget* field)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)));
        QApplication::sendEvent(field, &press);
    }
};

} // namespace

// The limit is six characters. "abcde" disables Unlock, Reset, the keychain box and padlock,
// "abcdef" enables them, and going back to five or empty disables them again.
TEST_F(PasswordSheetsTest, UnlockButtonsFollowTheLength)
{
    for (const bool multi : {false, true}) {
        auto dlg = unlockSheet(multi);
        dlg->PB.at(Delete)->hide(); // a hidden follower keeps its state
        const struct {
            const char* text;
            bool enabled;
        } cases[] = {{"abcde", false}, {"abcdef", true}, {"abcde", false}, {"", false}};
        for (const auto& c : cases) {
            dlg->passwordEF->setText(c.text);
            EXPECT_EQ(on(dlg->PB.at(Unlock)), c.enabled) << c.text;
            EXPECT_EQ(on(dlg->PB.at(Reset)), c.enabled) << c.text;
            EXPECT_EQ(on(dlg->keychainCB), c.enabled) << c.text;
            EXPECT_EQ(on(dlg->lockCanvas), c.enabled) << c.text;
            EXPECT_FALSE(on(dlg->PB.at(Delete))) << c.text;
            if (multi) {
                EXPECT_EQ(on(dlg->UnlockAllCB), c.enabled) << c.text;
            }
        }
    }
}

TEST_F(PasswordSheetsTest, KeyFilterBeepsAtAllButLettersAndDigits)
{
    for (const bool multi : {false, true}) {
        auto dlg = unlockSheet(multi);
        sounds.clear();
        // Space, hyphen, underscore and full stop each beep, and é is the fifth beep. Left then
        // Backspace deletes the 'Z' of "abcZ9", leaving "abc9" with no further beep.
        QTest::keyClicks(dlg->passwordEF, QStringLiteral("ab c-_."));
        typeAccented(dlg->passwordEF);
        QTest::keyClicks(dlg->passwordEF, QStringLiteral("Z9"));
        QTest::keyClick(dlg->passwordEF, Qt::Key_Left);
        QTest::keyClick(dlg->passwordEF, Qt::Key_Backspace);
        EXPECT_EQ(dlg->passwordEF->text(), "abc9") << multi;
        EXPECT_EQ(sounds, QStringList(5, "ShortBeep")) << multi;
    }
    EnterNewPasswordDlg fresh;
    fresh.show();
    sounds.clear();
    // In the new-password field only the space and '!' are refused, hence two beeps.
    QTest::keyClicks(fresh.PasswordEF, "ab cd!ef");
    EXPECT_EQ(fresh.PasswordEF->text(), "abcdef");
    EXPECT_EQ(sounds.size(), 2);
}

// insert acts like a paste: it skips the key filter but still meets the field's length limit,
// which is 40 on the unlock sheet and 30 on the multi-unlock sheet.
TEST_F(PasswordSheetsTest, PastedTextSkipsTheFilterButNotTheLength)
{
    const struct {
        const char* what;
        bool multi;
        int kept;
    } cases[] = {{"unlock sheet", false, 40}, {"multi-unlock sheet", true, 30}};
    for (const auto& c : cases) {
        auto dlg = unlockSheet(c.multi);
        dlg->passwordEF->insert(QString(40, QChar('x')));
        EXPECT_EQ(dlg->passwordEF->text().size(), c.kept) << c.what;
        dlg->passwordEF->clear();
        dlg->passwordEF->insert("a b-c.d");
        EXPECT_EQ(dlg->passwordEF->text(), "a b-c.d") << c.what;
        QTest::keyClicks(dlg->passwordEF, "y");
        // A letter typed after pasted punctuation still passes the filter, and no beep is left
        // over from the paste.
        EXPECT_TRUE(sounds.isEmpty()) << c.what;
    }
    auto dlg = unlockSheet(true);
    QTest::keyClicks(dlg->passwordEF, QString(31, QChar('k')));
    EXPECT_EQ(dlg->passwordEF->text().size(), 30) << "the 31st character cannot be typed";
    EnterNewPasswordDlg fresh;
    fresh.show();
    // The new-password field also caps pasted text at 30.
    fresh.PasswordEF->insert(QString(31, QChar('k')));
    EXPECT_EQ(fresh.PasswordEF->text().size(), 30);
}

TEST_F(PasswordSheetsTest, ReturnTabAndEscapeInTheUnlockSheet)
{
    auto dlg = unlockSheet(false);
    QTest::keyClicks(dlg->passwordEF, "abc12");
    // The cursor is moved inside the text to show that Return selects all of it, not just from the
    // cursor.
    dlg->passwordEF->setCursorPosition(2);
    QTest::keyClick(dlg->passwordEF, Qt::Key_Return);
    EXPECT_EQ(dlg->passwordEF->selectedText(), "abc12") << "Return below six characters selects the text";
    EXPECT_TRUE(dlg->isVisible());
    dlg->activateWindow();
    // Focus moves by Tab only work once the sheet is really the active window.
    ASSERT_TRUE(waitUntilActive(dlg.get()));
    dlg->passwordEF->setFocus();
    QTest::keyClick(dlg->passwordEF, Qt::Key_Tab);
    EXPECT_TRUE(dlg->PB.at(Cancel)->hasFocus()) << "Tab goes on to the one other enabled control";
    EXPECT_EQ(dlg->passwordEF->text(), "abc12");

    dlg->passwordEF->setText("abc123");
    // The keypad's Enter acts like Return.
    QTest::keyClick(dlg->passwordEF, Qt::Key_Enter);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result, Unlock);
    EXPECT_EQ(dlg->typed(), "abc123");
    // typed() still gives the password after the field is emptied on closing, so the sheet keeps
    // it apart from the field.
    EXPECT_TRUE(dlg->passwordEF->text().isEmpty()) << "the field is emptied on closing";

    // Escape presses Cancel even while Reset and Delete are enabled.
    auto other = unlockSheet(false);
    other->passwordEF->setText("abc123");
    QTest::keyClick(other->passwordEF, Qt::Key_Escape);
    EXPECT_FALSE(other->isVisible());
    EXPECT_EQ(other->result, Cancel);
    EXPECT_TRUE(other->typed().isEmpty());
}

// Each result equals the index of the button pressed, even when the password is wrong and the
// sheet stays open.
TEST_F(PasswordSheetsTest, ResultsOfTheUnlockButtons)
{
    const struct {
        const char* what;
        int button;
        const char* text;
        int result;
        bool closes;
        QStringList sounds;
    } cases[] = {
        {"Unlock, right", Unlock, "abc123", 0, true, {"lockOpeningFile"}},
        {"Reset, right", Reset, "abc123", 2, true, {"lockOpeningFile"}},
        {"Delete, right", Delete, "abc123", 3, true, {"lockOpeningFile"}},
        {"Unlock, wrong case", Unlock, "ABC123", 0, false, {"WrongAnswer"}},
        {"Delete, wrong", Delete, "abc124", 3, false, {"WrongAnswer"}},
        {"Cancel, right text", Cancel, "abc123", 1, true, {}},
        {"Cancel, empty", Cancel, "", 1, true, {}},
    };
    for (const auto& c : cases) {
        auto dlg = unlockSheet(false);
        sounds.clear();
        delays.clear();
        dlg->passwordEF->setText(c.text);
        dlg->PB.at(size_t(c.button))->click();
        EXPECT_EQ(dlg->result, c.result) << c.what;
        EXPECT_EQ(dlg->isVisible(), !c.closes) << c.what;
        EXPECT_EQ(sounds, c.sounds) << c.what;
        const bool animated = c.sounds == QStringList{"lockOpeningFile"};
        // A right password plays the opening animation: 17 frames, each with a 0.0075 delay,
        // ending on the last padlock image. A wrong one or Cancel gives no frames at all.
        EXPECT_EQ(delays.size(), animated ? 17 : 0) << c.what;
        if (animated) {
            EXPECT_EQ(delays, QList<double>(17, 0.0075)) << c.what;
            EXPECT_EQ(dlg->iconPict, dlg->padlockImages.back()) << c.what << ": ends on the open padlock";
        }
    }
}

// A wrong password empties and disables the field for the pause. Meanwhile even six characters put
// in enable nothing, while Cancel stays usable and closes the sheet with its own result.
TEST_F(PasswordSheetsTest, AWrongPasswordHoldsTheFieldForASecondButNotCancel)
{
    auto dlg = unlockSheet(false);
    dlg->passwordEF->setText("wrong1");
    dlg->PB.at(Unlock)->click();
    EXPECT_TRUE(dlg->pausing());
    EXPECT_TRUE(dlg->passwordEF->text().isEmpty());
    EXPECT_FALSE(on(dlg->passwordEF));
    dlg->passwordEF->setText("abc123"); // even text put in meanwhile enables nothing
    EXPECT_FALSE(on(dlg->PB.at(Unlock)));
    EXPECT_TRUE(on(dlg->PB.at(Cancel)));
    EXPECT_TRUE(waitUntil([&] { return !dlg->pausing(); }));
    EXPECT_TRUE(on(dlg->passwordEF));
    EXPECT_TRUE(on(dlg->PB.at(Unlock))) << "the text in the field counts again";

    auto other = unlockSheet(false);
    other->passwordEF->setText("wrong1");
    other->PB.at(Unlock)->click();
    other->PB.at(Cancel)->click();
    EXPECT_EQ(other->result, Cancel);
    EXPECT_FALSE(other->isVisible());
}

// By keys alone, as typed in a hurry: a wrong password and Return, then a quick retry
// and Return while the sheet pauses, which press nothing (Cancel least of all); after
// the pause the field has the focus again and the retry unlocks without a click.
TEST_F(PasswordSheetsTest, ARetryAfterTheWrongPasswordsPauseNeedsNoClick)
{
    // result is preset to -1 so that any button pressed later shows up as a change.
    auto dlg = unlockSheet(false);
    QApplication::setActiveWindow(dlg.get());
    ASSERT_TRUE(waitUntilActive(dlg.get()));
    dlg->passwordEF->setFocus();
    dlg->result = -1;
    // Keys go to the focused widget, or to the sheet when nothing has focus, as real keyboard
    // input would.
    const auto target = [&dlg]() -> QWidget* {
        return QApplication::focusWidget() ? QApplication::focusWidget() : dlg.get();
    };
    QTest::keyClicks(dlg->passwordEF, "wrong1");
    QTest::keyClick(dlg->passwordEF, Qt::Key_Return);
    ASSERT_TRUE(dlg->pausing());
    // The wrong password still records the Unlock press.
    EXPECT_EQ(dlg->result, Unlock);
    EXPECT_FALSE(dlg->PB.at(Cancel)->hasFocus()) << "the focus is not handed to Cancel";

    dlg->result = -1;
    QTest::keyClicks(target(), "abc123");
    QTest::keyClick(target(), Qt::Key_Return);
    // Space would press a focused button and Return or Enter the default one; during the pause
    // none of them may.
    QTest::keyClick(target(), Qt::Key_Space);
    QTest::keyClick(target(), Qt::Key_Enter);
    EXPECT_TRUE(dlg->isVisible()) << "nothing pressed during the pause";
    EXPECT_EQ(dlg->result, -1);
    EXPECT_TRUE(dlg->pausing());

    ASSERT_TRUE(waitUntil([&] { return !dlg->pausing(); }));
    EXPECT_TRUE(dlg->passwordEF->hasFocus()) << "the field has the focus again";
    QTest::keyClicks(target(), "abc123");
    QTest::keyClick(target(), Qt::Key_Return);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result, Unlock);
    EXPECT_EQ(dlg->typed(), "abc123");
}

TEST_F(PasswordSheetsTest, CapsLockSignAndTheForgottenPasswordChord)
{
    // The chord is Command, Option and Control together. The "I Forgot" button appears only with
    // emergencyDelete set and the whole chord held, with or without extra keys such as Shift or
    // caps lock.
    const int chord = CarbonEvents::cmdKey | CarbonEvents::optionKey | CarbonEvents::controlKey;
    for (const bool emergency : {false, true}) {
        auto dlg = unlockSheet(false);
        dlg->emergencyDelete = emergency;
        KeyState::setFakeCapsLock(true);
        dlg->Event_Activate();
        EXPECT_TRUE(dlg->CapslockCanvas->isVisible()) << "caps lock on when the sheet becomes active";
        // A modifiers change without the alphaLock bit hides the sign, and one with it shows the
        // sign again.
        dlg->CarbonEvents1_KeyboardRawKeyModifiersChanged(0);
        EXPECT_FALSE(dlg->CapslockCanvas->isVisible());
        dlg->CarbonEvents1_KeyboardRawKeyModifiersChanged(CarbonEvents::alphaLock | chord);
        EXPECT_TRUE(dlg->CapslockCanvas->isVisible());
        EXPECT_EQ(dlg->iForgotPB->isVisible(), emergency) << emergency;
        if (!emergency)
            continue;
        EXPECT_EQ(dlg->iForgotPB->y(), dlg->PB.at(Unlock)->y());
        dlg->CarbonEvents1_KeyboardRawKeyModifiersChanged(chord & ~CarbonEvents::optionKey);
        EXPECT_FALSE(dlg->iForgotPB->isVisible()) << "releasing one key hides it";
        // Holding the chord plus Shift shows the button again. Clicking it closes the sheet with
        // IForgot and no sound.
        dlg->CarbonEvents1_KeyboardRawKeyModifiersChanged(chord | CarbonEvents::shiftKey);
        sounds.clear();
        dlg->iForgotPB->click();
        EXPECT_EQ(dlg->result, EnterPasswordDlg::IForgot);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_TRUE(sounds.isEmpty());
    }
}

// Confirmation turns on at six characters. Create, the keychain box and the padlock need an exact,
// case-sensitive match. Changing the password afterwards drops Create, and falling below six also
// empties the confirmation.
TEST_F(PasswordSheetsTest, NewPasswordEnablingRule)
{
    EnterNewPasswordDlg dlg;
    dlg.show();
    dlg.Event_Activate();
    const struct {
        const char* what;
        const char* password;
        const char* confirm; // nullptr: leave the field as it is
        bool confirmOn;
        bool create;
    } cases[] = {
        {"five characters", "abcde", nullptr, false, false},
        {"six characters", "abcdef", nullptr, true, false},
        {"confirmed", "abcdef", "abcdef", true, true},
        {"confirmation differs in case", "abcdef", "abcdeF", true, false},
        {"confirmed again", "abcdef", "abcdef", true, true},
        {"password changed afterwards", "abcdeg", nullptr, true, false},
        {"back to five: confirmation emptied", "abcde", nullptr, false, false},
    };
    for (const auto& c : cases) {
        dlg.PasswordEF->setText(c.password);
        if (c.confirm)
            dlg.ConfirmEF->setText(c.confirm);
        EXPECT_EQ(on(dlg.ConfirmEF), c.confirmOn) << c.what;
        EXPECT_EQ(on(dlg.confirmST), c.confirmOn) << c.what;
        EXPECT_EQ(on(dlg.PB.at(0)), c.create) << c.what;
        EXPECT_EQ(on(dlg.keychainCB), c.create) << c.what;
        EXPECT_EQ(on(dlg.lockCanvas), c.create) << c.what;
    }
    EXPECT_TRUE(dlg.ConfirmEF->text().isEmpty());

    // Becoming active again disables the confirmation but keeps its text and Create.
    dlg.PasswordEF->setText("abcdef");
    dlg.ConfirmEF->setText("abcdef");
    dlg.Event_Activate();
    EXPECT_FALSE(on(dlg.ConfirmEF));
    EXPECT_EQ(dlg.ConfirmEF->text(), "abcdef");
    EXPECT_TRUE(on(dlg.PB.at(0)));
}

TEST_F(PasswordSheetsTest, NewPasswordKeysAndResults)
{
    EnterNewPasswordDlg dlg;
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(waitUntilActive(&dlg));
    // Event_Activate is called directly, so the enabling rules run as on the sheet becoming
    // active.
    dlg.Event_Activate();
    QTest::keyClicks(dlg.PasswordEF, "abc12");
    QTest::keyClick(dlg.PasswordEF, Qt::Key_Tab);
    EXPECT_TRUE(dlg.PB.at(1)->hasFocus()) << "Tab with the confirmation disabled goes on to Cancel";
    dlg.PasswordEF->setFocus();
    dlg.PasswordEF->end(false);
    QTest::keyClicks(dlg.PasswordEF, "3");
    QTest::keyClick(dlg.PasswordEF, Qt::Key_Tab);
    EXPECT_TRUE(dlg.ConfirmEF->hasFocus());
    QTest::keyClicks(dlg.ConfirmEF, "abc124");
    QTest::keyClick(dlg.ConfirmEF, Qt::Key_Return);
    EXPECT_EQ(dlg.ConfirmEF->selectedText(), "abc124") << "Return with no match selects the confirmation";
    EXPECT_TRUE(dlg.isVisible());

    KeyState::setFakeCapsLock(true);
    dlg.PasswordEF->setFocus();
    // hasFocus is the sheet's own record of which field has the focus; 1 is the password field,
    // whose caps-lock sign alone shows.
    EXPECT_EQ(dlg.hasFocus, 1);
    EXPECT_TRUE(dlg.CapslockCanvas1->isVisible());
    EXPECT_FALSE(dlg.CapslockCanvas2->isVisible());
    dlg.CarbonEvents1_KeyboardRawKeyModifiersChanged(0);
    EXPECT_FALSE(dlg.CapslockCanvas1->isVisible());
    dlg.CarbonEvents1_KeyboardRawKeyModifiersChanged(CarbonEvents::alphaLock);
    EXPECT_TRUE(dlg.CapslockCanvas1->isVisible());

    dlg.ConfirmEF->setText("abc123");
    sounds.clear();
    delays.clear();
    // With a matching confirmation, Return in the password field creates. The animation runs the
    // other way and ends on the first, closed padlock, and both fields are emptied.
    QTest::keyClick(dlg.PasswordEF, Qt::Key_Return);
    EXPECT_EQ(dlg.result, EnterNewPasswordDlg::Create);
    EXPECT_EQ(dlg.typed(), "abc123");
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(sounds, QStringList{"lockOpeningFile"});
    EXPECT_EQ(delays.size(), 17);
    EXPECT_EQ(dlg.iconPict, dlg.padlockImages.front()) << "the padlock closes";
    EXPECT_TRUE(dlg.PasswordEF->text().isEmpty() && dlg.ConfirmEF->text().isEmpty());

    EnterNewPasswordDlg cancelled;
    cancelled.show();
    cancelled.PasswordEF->setText("abc123");
    cancelled.ConfirmEF->setText("abc123");
    sounds.clear();
    // Escape cancels even with two matching fields, with no sound and no password given back.
    QTest::keyClick(cancelled.PasswordEF, Qt::Key_Escape);
    EXPECT_EQ(cancelled.result, EnterNewPasswordDlg::Cancel);
    EXPECT_TRUE(cancelled.typed().isEmpty());
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(PasswordSheetsTest, SheetsFitTheirMessage)
{
    // Six hundred characters, enough to wrap over many lines at the sheet's width.
    const QString longMessage = QString("word ").repeated(120);
    for (const bool multi : {false, true}) {
        auto dlg = unlockSheet(multi);
        QPushButton* unlock = dlg->PB.at(Unlock);
        const auto gapBelowButtons = [&] {
            return dlg->height() - unlock->mapTo(dlg.get(), QPoint(0, unlock->height())).y();
        };
        const int before = dlg->height(), gap = gapBelowButtons();
        // fitToMessage resizes the sheet to its message. A short one makes it smaller than it
        // first was, and a long one grows it by more than 60 pixels. The label must stay tall
        // enough for its text and above the field, and the buttons keep their distance from the
        // bottom.
        dlg->fitToMessage("Short.");
        EXPECT_LT(dlg->height(), before) << "one line needs less than the field's height";
        dlg->fitToMessage(longMessage);
        EXPECT_GT(dlg->height(), before + 60);
        EXPECT_GE(dlg->passwordMsgST->height(), dlg->passwordMsgST->heightForWidth(dlg->passwordMsgST->width()));
        EXPECT_LT(dlg->passwordMsgST->geometry().bottom(), dlg->passwordEF->geometry().top());
        EXPECT_EQ(gapBelowButtons(), gap) << "the buttons keep their distance to the bottom";
    }
}

TEST_F(PasswordSheetsTest, WhileASheetIsInFrontOnlyClearAndPasteOfItsItemsWork)
{
    EnterNewPasswordDlg dlg;
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(waitUntilActive(&dlg));
    // Enabling is recomputed first, so the checks see the state for the sheet in front. Only Paste
    // and Clear of the listed items stay on.
    Menu()->updateEnabling();
    for (MenuItem* item : {FileAdd(), static_cast<MenuItem*>(FileQuit()), FileRefresh(), PasswordsLockLibrary(),
                           EditCopy(), EditCut(), WindowShelvana()})
        EXPECT_FALSE(item->isEnabled()) << qPrintable(item->objectName());
    EXPECT_TRUE(EditPaste()->isEnabled());
    EXPECT_TRUE(EditClear()->isEnabled());
}

TEST_F(PasswordSheetsTest, Questions)
{
    // Escape in the in-use question answers "No": iPhoto is not quit.
    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dlg = dynamic_cast<class WarningDlg*>(widget); dlg && dlg->isVisible())
                QTest::keyClick(dlg, Qt::Key_Escape);
    });
    EXPECT_FALSE(PasswordQuestions::quitIPhotoAndLock());
    // With the next warning answered by button 0, the in-use question returns true.
    answerWarning(0);
    EXPECT_TRUE(PasswordQuestions::quitIPhotoAndLock());

    QString shown;
    QTimer::singleShot(0, [&shown] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dlg = dynamic_cast<class WarningDlg*>(widget); dlg && dlg->isVisible()) {
                shown = dlg->WarningMsgST->toPlainText();
                EXPECT_EQ(dlg->iconMode, 3);
                EXPECT_EQ(dlg->PB.at(0)->text(), "Cancel");
                QTest::keyClick(dlg, Qt::Key_Escape);
            }
    });
    // The library name is placed in the message between quotes, with its own quotes left
    // unescaped. Button 0 is Cancel, so the deletion needs button 1 to return true.
    EXPECT_FALSE(PasswordQuestions::deleteForgottenLibrary("My \"Photos\""));
    EXPECT_TRUE(shown.startsWith("In order to reset the forgotten password for the Library \"My \"Photos\"\", you"));
    answerWarning(1);
    EXPECT_TRUE(PasswordQuestions::deleteForgottenLibrary("Lib"));
}

TEST_F(PasswordSheetsTest, PadlockIsSolidOnlyWhileTheMainButtonCanBePressed)
{
    auto dlg = unlockSheet(false);
    // The padlock is grabbed as an image. It differs from the dimmed one only while six characters
    // make Unlock pressable, and it keeps the size of the first padlock image.
    const auto padlock = [&] { return dlg->lockCanvas->grab().toImage(); };
    const QImage dimmed = padlock();
    dlg->passwordEF->setText("abc123");
    const QImage solid = padlock();
    EXPECT_NE(solid, dimmed);
    dlg->passwordEF->setText("abc12");
    EXPECT_EQ(padlock(), dimmed);
    EXPECT_EQ(dlg->lockCanvas->size(), dlg->padlockImages.front()->size());
}
