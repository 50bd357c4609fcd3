// Every sheet, dialog and secondary window from the keyboard alone, with real key
// events through the widgets: Tab visits each enabled control once, in reading
// order (a group of radio buttons once, at its chosen button), and Shift+Tab goes
// back; Space and Return press the focused button with that button's answer, Space
// ticks the focused box; Return in a text field, on a box, a list or a pop-up
// presses the default button; Escape presses the cancel button wherever the focus is.
#include "../prefs/PrefsFixture.h"
#include "QtPrinters.h"
#include "WaitUntil.h"

#include "companions/launcher/PasswordWindow.h"
#include "companions/menu/MenuAboutWindow.h"
#include "companions/menu/PrefsPanel.h"
#include "companions/menu/ThumbSettings.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/WarningDlg.h"
#include "framework/KeyboardAccess.h"
#include "framework/PromptedFileDialog.h"
#include "locking/EnterNewPasswordDlg.h"
#include "locking/EnterPasswordDlg.h"
#include "locking/PasswordRecord.h"
#include "mainwindow/ListBox3.h"
#include "prefs/AboutWindow.h"
#include "prefs/PrefsWindow.h"
#include "prefs/SiteAddresses.h"
#include "prefs/VersionCurler.h"
#include "search/LibSearchWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr const char* password = "abc123";

// One window as the table gives it. `answer` tells what the window answered since
// `reopen` made it ready again ("" for nothing); "" as the Return or Escape answer
// means the key must press nothing. `buttons` is the column "Space and Return on
// each focused button" (that button's answer), `returnAnswer` the column "Return in
// a text field or on a box" (the default button's). A button without an answer the
// rig can see is left out of both.
struct Rig {
    QWidget* window = nullptr;
    QList<QWidget*> order; // the controls in reading order; the enabled and shown ones are expected
    bool ownChain = false; // the order is the toolkit's own: the keys are tried on the buttons only
    QList<std::pair<QWidget*, QString>> buttons; // buttons, and links pressed like them
    QList<QAbstractButton*> boxes;
    QString returnAnswer;
    QString escapeAnswer;
    std::function<void()> reopen;
    std::function<QString()> answer;
    std::shared_ptr<void> keep; // what the window needs to live
};

class KeyboardAccessTest : public PrefsFixture {
protected:
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
    }

    static void showActive(QWidget* window)
    {
        window->show();
        activate(window);
    }

    static QString nameOf(const QWidget* w)
    {
        if (!w)
            return QStringLiteral("<none>");
        if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
            return b->text();
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    }

    static QStringList names(const QList<QWidget*>& widgets)
    {
        QStringList out;
        for (const QWidget* w : widgets)
            out << nameOf(w);
        return out;
    }

    // The focus widget, or the control it stands for (a tab widget's tab bar).
    static QWidget* focused(const QList<QWidget*>& order)
    {
        QWidget* f = QApplication::focusWidget();
        for (QWidget* control : order)
            if (control == f || (control->focusProxy() && control->focusProxy() == f))
                return control;
        return f;
    }

    static void focusOn(QWidget* control) { control->setFocus(Qt::TabFocusReason); }

    void walk(Rig& rig)
    {
        rig.reopen();
        QList<QWidget*> expected;
        for (QWidget* control : rig.order) {
            const auto* radio = qobject_cast<QRadioButton*>(control);
            if (control->isVisibleTo(rig.window) && control->isEnabled() && !(radio && !radio->isChecked()))
                expected << control;
        }
        ASSERT_FALSE(expected.isEmpty());
        if (!rig.ownChain)
            walkTheChain(expected, rig.order);
        answerTheKeys(rig, expected);
        rig.window->hide();
    }

    static void walkTheChain(const QList<QWidget*>& expected, const QList<QWidget*>& order)
    {
        focusOn(expected.last());
        QList<QWidget*> forward, back;
        for (int i = 0; i < expected.size(); ++i) {
            press(Qt::Key_Tab);
            forward << focused(order);
        }
        EXPECT_EQ(names(forward), names(expected)) << "Tab, from the last control round to it";
        focusOn(expected.first());
        for (int i = 0; i < expected.size(); ++i) {
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            back.prepend(focused(order));
        }
        EXPECT_EQ(names(back), names(expected)) << "Shift+Tab, from the first control round to it";
    }

    static void answerTheKeys(Rig& rig, const QList<QWidget*>& expected)
    {
        for (QAbstractButton* box : rig.boxes) {
            rig.reopen();
            focusOn(box);
            const bool before = box->isChecked();
            press(Qt::Key_Space);
            EXPECT_EQ(box->isChecked(), !before) << nameOf(box).toStdString();
            press(Qt::Key_Space);
            EXPECT_EQ(box->isChecked(), before) << nameOf(box).toStdString();
            EXPECT_EQ(rig.answer(), QString()) << "a box answers nothing: " << nameOf(box).toStdString();
        }
        for (const auto& [button, answer] : rig.buttons) {
            for (const auto& [key, keyName] : {std::pair(Qt::Key_Space, "Space"), std::pair(Qt::Key_Return, "Return"),
                                               std::pair(Qt::Key_Enter, "Enter")}) {
                rig.reopen();
                focusOn(button);
                press(key);
                EXPECT_EQ(rig.answer(), answer) << keyName << " on " << nameOf(button).toStdString();
            }
        }
        for (QWidget* control : expected) {
            const bool pressed = std::any_of(rig.buttons.cbegin(), rig.buttons.cend(),
                                             [control](const auto& button) { return button.first == control; });
            if (!isButton(control) && !pressed) {
                rig.reopen();
                focusOn(control);
                press(Qt::Key_Return);
                EXPECT_EQ(rig.answer(), rig.returnAnswer) << "Return on " << nameOf(control).toStdString();
            }
            rig.reopen();
            focusOn(control);
            press(Qt::Key_Escape);
            EXPECT_EQ(rig.answer(), rig.escapeAnswer) << "Escape on " << nameOf(control).toStdString();
        }
    }

    // A control that Return presses when it has the focus, unlike a box.
    static bool isButton(const QWidget* control)
    {
        const auto* button = qobject_cast<const QAbstractButton*>(control);
        return button && !button->isCheckable();
    }

    template <class Sheet>
    static std::function<QString()> sheetAnswer(Sheet* sheet)
    {
        return [sheet] { return sheet->isVisible() ? QString() : QString::number(sheet->result); };
    }

    Rig warningDialog()
    {
        auto dlg = std::make_shared<class WarningDlg>();
        dlg->setControls(QStringLiteral("Cancel,Delete;Don't Ask This Again"));
        dlg->setDefault(1);
        dlg->setCancel(0);
        Rig rig;
        rig.keep = dlg;
        rig.window = dlg.get();
        rig.order = {dlg->dontAskCB, dlg->PB[1], dlg->PB[0]};
        rig.buttons = {{dlg->PB[0], "0"}, {dlg->PB[1], "1"}};
        rig.boxes = {dlg->dontAskCB};
        rig.returnAnswer = "1";
        rig.escapeAnswer = "0";
        rig.reopen = [d = dlg.get()] {
            d->result = -1;
            showActive(d);
        };
        rig.answer = sheetAnswer(dlg.get());
        return rig;
    }

    Rig unlockSheet(bool multi)
    {
        std::shared_ptr<EnterPasswordDlg> dlg(multi ? new EnterPasswordDlg2 : new EnterPasswordDlg);
        dlg->record = PasswordRecord::make(QString::fromLatin1(password));
        Rig rig;
        rig.keep = dlg;
        rig.window = dlg.get();
        rig.order = {dlg->passwordEF, dlg->keychainCB};
        if (multi)
            rig.order << dlg->UnlockAllCB;
        rig.order << dlg->PB[2] << dlg->PB[3] << dlg->PB[1] << dlg->PB[0];
        rig.buttons = {{dlg->PB[0], "0"}, {dlg->PB[1], "1"}, {dlg->PB[2], "2"}, {dlg->PB[3], "3"}};
        rig.boxes = {dlg->keychainCB};
        if (multi)
            rig.boxes << dlg->UnlockAllCB;
        rig.returnAnswer = "0";
        rig.escapeAnswer = "1";
        rig.reopen = [d = dlg.get()] {
            d->result = -1;
            showActive(d);
            d->passwordEF->clear();
            QTest::keyClicks(d->passwordEF, QString::fromLatin1(password));
        };
        rig.answer = sheetAnswer(dlg.get());
        return rig;
    }

    Rig newPasswordSheet()
    {
        auto dlg = std::make_shared<EnterNewPasswordDlg>();
        Rig rig;
        rig.keep = dlg;
        rig.window = dlg.get();
        rig.order = {dlg->PasswordEF, dlg->ConfirmEF, dlg->keychainCB, dlg->PB[1], dlg->PB[0]};
        rig.buttons = {{dlg->PB[0], "0"}, {dlg->PB[1], "1"}};
        rig.boxes = {dlg->keychainCB};
        rig.returnAnswer = "0";
        rig.escapeAnswer = "1";
        rig.reopen = [d = dlg.get()] {
            d->result = -1;
            showActive(d);
            d->ConfirmEF->clear(); // kept while the first field is short
            d->PasswordEF->clear();
            QTest::keyClicks(d->PasswordEF, QString::fromLatin1(password));
            QTest::keyClicks(d->ConfirmEF, QString::fromLatin1(password));
        };
        rig.answer = sheetAnswer(dlg.get());
        return rig;
    }

    // OK stores the Enter box, Cancel does not, Defaults (tried on the General page)
    // puts its factory value back. Only the page on show's controls are visible.
    Rig preferences(int page)
    {
        class PrefsWindow* s = sheet;
        Rig rig;
        rig.window = s;
        for (QRadioButton* button : s->whichPrefsRB)
            rig.order << button;
        rig.order << s->DefaultsPB << s->CancelPB << s->OKPB << s->ReturnCB << s->EnterCB << s->DClickSelectCB
                  << s->ColorFeedbackCB << s->ConfirmDeleteCB << s->HelpTagsCB << s->saveIPhotoPrefsCB
                  << s->ResetDefaultCB << s->registerOnQuitPM << s->resetTipsPB;
        rig.order << s->StartUpRB[0] << s->StartUpRB[1] << s->StartUpRB[2] << s->AttemptMountAtStartupCB
                  << s->newerCheckCB << s->PushButton1;
        for (QRadioButton* button : s->SelectRB)
            rig.order << button;
        for (QRadioButton* button : s->onLaunchRB)
            rig.order << button;
        rig.buttons = {{s->OKPB, "OK"}, {s->CancelPB, "Cancel"}};
        if (page == 0) {
            rig.buttons.append({s->DefaultsPB, "Defaults"});
            rig.boxes = {s->ReturnCB, s->ConfirmDeleteCB, s->ResetDefaultCB};
        } else if (page == 1) {
            rig.boxes = {s->AttemptMountAtStartupCB, s->newerCheckCB};
        }
        rig.returnAnswer = "OK";
        rig.escapeAnswer = "Cancel";
        rig.reopen = [this, s, page] {
            MainModule::EnterKeySelect = false;
            MainModule::whichPrefsPage = page;
            load();
            s->EnterCB->setChecked(true);
            showActive(s);
        };
        rig.answer = [s]() -> QString {
            if (s->isVisible())
                return s->EnterCB->isChecked() ? QString() : QStringLiteral("Defaults");
            return MainModule::EnterKeySelect ? QStringLiteral("OK") : QStringLiteral("Cancel");
        };
        return rig;
    }

    Rig about(AddressRecorder& recorder)
    {
        class AboutWindow* w = AboutWindow();
        Rig rig;
        rig.window = w;
        rig.order = {w->BevelButton2,  w->versonCheckPB, w->StaticText4, w->StaticText3,
                     w->copyAddressPB, w->BevelButton1,  w->SnailMailBB, w->OKPB};
        rig.buttons = {{w->OKPB, "OK"},
                       {w->BevelButton1, SiteAddresses::donationPage},
                       {w->BevelButton2, SiteAddresses::universalPage},
                       {w->StaticText4, SiteAddresses::supportMail},
                       {w->StaticText3, SiteAddresses::homePage}};
        rig.boxes = {w->SnailMailBB};
        rig.returnAnswer = "OK";
        rig.escapeAnswer = "OK";
        rig.reopen = [w, &recorder] {
            recorder.opened.clear();
            showActive(w);
        };
        rig.answer = [w, &recorder]() -> QString {
            if (!w->isVisible())
                return QStringLiteral("OK");
            return recorder.opened.isEmpty() ? QString() : recorder.opened.last();
        };
        return rig;
    }

    // Search is disabled with nothing ticked: Return with the focus on anything but
    // a button presses nothing.
    Rig search()
    {
        class LibSearchWindow* w = LibSearchWindow();
        Rig rig;
        rig.window = w;
        rig.order = {w->TabPanel1, w->SearchListLB, w->AddBB,    w->DeleteBB, w->AllPB,   w->NonePB,
                     w->ResultsLB, w->AddToLibBB,   w->CancelPB, w->DonePB,   w->SearchPB};
        rig.buttons = {{w->CancelPB, "closed"}, {w->DonePB, "closed"}};
        rig.escapeAnswer = "closed";
        rig.reopen = [w] { showActive(w); };
        rig.answer = [w] { return w->isVisible() ? QString() : QStringLiteral("closed"); };
        return rig;
    }

    Rig launcherPassword()
    {
        auto window = std::make_shared<PasswordWindow>();
        auto answered = std::make_shared<QString>();
        QObject::connect(window.get(), &PasswordWindow::unlockClicked, [answered] { *answered += "Unlock"; });
        QObject::connect(window.get(), &PasswordWindow::cancelClicked, [answered] { *answered += "Cancel"; });
        Rig rig;
        rig.keep = window;
        rig.window = window.get();
        rig.order = {window->passwordField(), window->cancelButton(), window->unlockButton()};
        rig.buttons = {{window->cancelButton(), "Cancel"}, {window->unlockButton(), "Unlock"}};
        rig.returnAnswer = "Unlock";
        rig.escapeAnswer = "Cancel";
        rig.reopen = [w = window.get(), answered] {
            answered->clear();
            showActive(w);
        };
        rig.answer = [answered] { return *answered; };
        return rig;
    }

    Rig menuPreferences()
    {
        auto settings = std::make_shared<ThumbSettings>();
        auto panel = std::make_shared<PrefsPanel>(settings.get(), QString());
        Rig rig;
        rig.keep = std::make_shared<std::pair<decltype(settings), decltype(panel)>>(settings, panel);
        rig.window = panel.get();
        QCheckBox* box = panel->findChild<QCheckBox*>();
        rig.order = {box, panel->findChild<QSlider*>()};
        rig.boxes = {box};
        rig.escapeAnswer = "closed";
        rig.reopen = [p = panel.get()] { showActive(p); };
        rig.answer = [p = panel.get()] { return p->isVisible() ? QString() : QStringLiteral("closed"); };
        return rig;
    }

    // The folder chooser's own controls come in the toolkit's order; its buttons
    // answer Space and Return.
    Rig folderChooser()
    {
        auto dialog = std::make_shared<PromptedFileDialog>(QStringLiteral("Choose"), QStringLiteral("Pick one"),
                                                           nullptr);
        dialog->files()->setFileMode(QFileDialog::Directory);
        dialog->files()->setDirectory(home());
        auto* box = dialog->findChild<QDialogButtonBox*>();
        QAbstractButton* choose = box->buttons().value(0);
        QAbstractButton* cancel = box->button(QDialogButtonBox::Cancel);
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QDialogButtonBox::AcceptRole)
                choose = b;
        Rig rig;
        rig.keep = dialog;
        rig.window = dialog.get();
        rig.ownChain = true;
        rig.order = {cancel, choose};
        rig.buttons = {{cancel, "rejected"}, {choose, "accepted"}};
        rig.returnAnswer = "accepted";
        rig.escapeAnswer = "rejected";
        rig.reopen = [d = dialog.get()] {
            d->files()->show(); // an answer hides the file panel with the window
            d->setResult(-1);
            showActive(d);
        };
        rig.answer = [d = dialog.get()]() -> QString {
            if (d->isVisible())
                return {};
            return d->result() == QDialog::Accepted ? QStringLiteral("accepted") : QStringLiteral("rejected");
        };
        return rig;
    }

    Rig menuAbout(AddressRecorder& recorder)
    {
        auto window = std::make_shared<MenuAboutWindow>(QString());
        QPushButton* site = window->findChild<QPushButton*>();
        Rig rig;
        rig.keep = window;
        rig.window = window.get();
        rig.order = {site};
        rig.buttons = {{site, SiteAddresses::homePage}};
        rig.escapeAnswer = "closed";
        rig.reopen = [w = window.get(), &recorder] {
            recorder.opened.clear();
            showActive(w);
        };
        rig.answer = [w = window.get(), &recorder] {
            if (!recorder.opened.isEmpty())
                return recorder.opened.last();
            return w->isVisible() ? QString() : QStringLiteral("closed");
        };
        return rig;
    }
};

} // namespace

// Return on a focused box presses the window's default button, whatever the
// desktop's Qt theme has a box do with the key: GNOME's (GTK's) ticks a box that is
// left to it, as the box outside keyboard access shows where that theme is in force.
TEST_F(KeyboardAccessTest, ReturnOnAFocusedBoxPressesTheDefaultButton)
{
    QDialog window;
    auto* box = new QCheckBox(QStringLiteral("Save this password in my keychain"), &window);
    auto* radio = new QRadioButton(QStringLiteral("One"), &window);
    auto* ok = new QPushButton(QStringLiteral("OK"), &window);
    auto* left = new QCheckBox(QStringLiteral("Left to the theme"), &window);
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* control : {static_cast<QWidget*>(box), static_cast<QWidget*>(radio), static_cast<QWidget*>(ok),
                             static_cast<QWidget*>(left)})
        layout->addWidget(control);
    KeyboardAccess::chain({box, radio, ok});
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &window, &QDialog::accept);
    for (QAbstractButton* control : {static_cast<QAbstractButton*>(box), static_cast<QAbstractButton*>(radio)}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            window.setResult(QDialog::Rejected);
            showActive(&window);
            focusOn(control);
            const bool before = control->isChecked();
            press(key);
            EXPECT_EQ(window.result(), QDialog::Accepted) << nameOf(control).toStdString() << ", key " << key;
            EXPECT_EQ(control->isChecked(), before) << nameOf(control).toStdString() << ", key " << key;
        }
    }
    if (qEnvironmentVariable("QT_QPA_PLATFORMTHEME") == QLatin1String("gtk3")) {
        showActive(&window);
        focusOn(left);
        press(Qt::Key_Return);
        EXPECT_TRUE(left->isChecked()) << "GNOME's Qt theme is not in force";
    }
}

TEST_F(KeyboardAccessTest, EveryWindowAnswersTheKeyboardAlone)
{
    AddressRecorder recorder;
    MainModule::supressTipWelcome = true; // Reset Tips/Warnings enabled
    MainModule::ResetDefault = true;      // the register-on-quit pop-up enabled
    const std::pair<const char*, std::function<Rig()>> windows[] = {
        {"warning dialog", [this] { return warningDialog(); }},
        {"unlock sheet", [this] { return unlockSheet(false); }},
        {"multi-unlock sheet", [this] { return unlockSheet(true); }},
        {"new-password sheet", [this] { return newPasswordSheet(); }},
        {"Preferences, General", [this] { return preferences(0); }},
        {"Preferences, Startup", [this] { return preferences(1); }},
        {"Preferences, Launch", [this] { return preferences(2); }},
        {"About", [this, &recorder] { return about(recorder); }},
        {"search window", [this] { return search(); }},
        {"launcher's password window", [this] { return launcherPassword(); }},
        {"Shelvana Menu's preferences", [this] { return menuPreferences(); }},
        {"Shelvana Menu's About", [this, &recorder] { return menuAbout(recorder); }},
        {"folder chooser", [this] { return folderChooser(); }},
    };
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name);
        Rig rig = make();
        walk(rig);
    }
}

// A button that disables or hides itself when pressed (Space) hands the focus on: to
// the window's default button when that can be pressed, else to no control, never to
// the next control in the chain (Cancel, Stop, another reset, a link, a page's button).
// A key then does what it does in the window: Return the default's action, or nothing
// while that cannot be pressed; an arrow presses nothing.
TEST_F(KeyboardAccessTest, AButtonThatDisablesOrHidesItselfLeavesTheKeysToTheDefault)
{
    AddressRecorder recorder;
    class LibSearchWindow* search = LibSearchWindow();
    const QString locations = makeDir("Photos") + ':' + makeDir("Pictures");
    const auto ticking = [search, locations](QList<bool> ticks) {
        return [=] {
            MainModule::searchList = locations;
            search->loadSearchList();
            for (int row = 0; row < ticks.size(); ++row)
                search->setTicked(row, ticks[row]);
            search->updateButtons();
            showActive(search);
        };
    };
    const auto oneSelected = [search, locations] {
        MainModule::searchList = locations.section(':', 0, 0);
        search->loadSearchList();
        search->SearchListLB->setListIndex(0);
        search->updateButtons();
        showActive(search);
    };
    const auto searchState = [search]() -> QString {
        if (!search->isVisible())
            return QStringLiteral("closed");
        return search->isSearching() ? QStringLiteral("searching") : QString();
    };

    class PrefsWindow* prefs = sheet;
    const auto openPrefs = [this, prefs](int page) {
        return [this, prefs, page] {
            MainModule::supressTipWelcome = true; // something to reset
            MainModule::whichPrefsPage = page;
            load();
            showActive(prefs);
        };
    };
    const auto prefsState = [prefs]() -> QString {
        if (prefs->isVisible())
            return {};
        return MainModule::supressTipWelcome ? QStringLiteral("closed, tips kept") : QStringLiteral("closed, reset");
    };

    // The version check waits on a server that never answers while the keys are tried.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    pointVersionHostAt(silent.serverPort());
    class AboutWindow* about = AboutWindow();
    const auto openAbout = [this, about, &recorder] {
        recorder.opened.clear();
        showActive(about);
    };
    const auto aboutState = [about, &recorder]() -> QString {
        if (!recorder.opened.isEmpty())
            return recorder.opened.join(' ');
        return about->isVisible() ? QString() : QStringLiteral("closed");
    };

    auto unlock = std::make_unique<EnterPasswordDlg>();
    unlock->record = PasswordRecord::make(QString::fromLatin1(password));
    const auto openUnlock = [u = unlock.get()] {
        u->result = -1;
        showActive(u);
        u->passwordEF->setText(QStringLiteral("wrong1"));
    };
    const auto unlockState = [u = unlock.get()] {
        return u->isVisible() ? QString() : QStringLiteral("closed %1").arg(u->result);
    };

    const struct {
        const char* what;
        std::function<void()> open;
        QAbstractButton* button;
        QWidget* focusAfter; // where the press leaves the focus; null: with no control
        std::function<QString()> state;
        Qt::Key key;
        QString afterKey;
    } cases[] = {
        {"Check All", ticking({false, false}), search->AllPB, search->SearchPB, searchState, Qt::Key_Return,
         "searching"},
        {"Clear All", ticking({true, true}), search->NonePB, nullptr, searchState, Qt::Key_Return, ""},
        {"Search", ticking({true, false}), search->SearchPB, nullptr, searchState, Qt::Key_Return, "searching"},
        {"Remove, the last location", oneSelected, search->DeleteBB, nullptr, searchState, Qt::Key_Return, ""},
        {"Reset Tips/Warnings", openPrefs(0), prefs->resetTipsPB, prefs->OKPB, prefsState, Qt::Key_Return,
         "closed, reset"},
        {"Unlock with a wrong password", openUnlock, unlock->PB[0], nullptr, unlockState, Qt::Key_Return, ""},
        {"About's version check, Return", openAbout, about->versonCheckPB, about->OKPB, aboutState, Qt::Key_Return,
         "closed"},
        {"Check Now, Return", openPrefs(1), prefs->PushButton1, prefs->OKPB, prefsState, Qt::Key_Return,
         "closed, tips kept"},
        {"About's version check, an arrow", openAbout, about->versonCheckPB, about->OKPB, aboutState, Qt::Key_Right,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        ASSERT_TRUE(c.button->isEnabled() && c.button->isVisible());
        focusOn(c.button);
        press(Qt::Key_Space);
        EXPECT_FALSE(c.button->isEnabled() && c.button->isVisible()) << "the button made way";
        EXPECT_EQ(nameOf(QApplication::focusWidget()), nameOf(c.focusAfter));
        press(c.key);
        EXPECT_EQ(c.state(), c.afterKey);
        ASSERT_TRUE(waitUntil([search] { return !search->isSearching(); }));
        if (App()->verShell && App()->verShell->isRunning()) {
            App()->verShell->kill();
            showVersionCheckRunning(false);
        }
        c.button->window()->hide();
    }
}

// A button that keeps autoDefault is the toolkit's default only while it has the
// focus; it never takes the keys from the window's own default. In a window whose
// Cancel keeps it (next in the chain), a focused button that can no longer be used,
// however it goes, leaves the focus and Return to OK.
TEST_F(KeyboardAccessTest, ACancelThatKeepsAutoDefaultNeverTakesTheDefault)
{
    const struct {
        const char* what;
        std::function<void(QWidget* control)> takeAway;
    } ways[] = {
        {"disabled", [](QWidget* control) { control->setEnabled(false); }},
        {"hidden", [](QWidget* control) { control->hide(); }},
        {"its panel hidden", [](QWidget* control) { control->parentWidget()->hide(); }},
        {"deleted", [](QWidget* control) { delete control; }},
        {"deleted later", [](QWidget* control) { control->deleteLater(); }},
        {"its panel deleted", [](QWidget* control) { delete control->parentWidget(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        QDialog window;
        auto* panel = new QWidget(&window);
        auto* reset = new QPushButton(QStringLiteral("Reset"), panel);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), &window);
        auto* ok = new QPushButton(QStringLiteral("OK"), &window);
        auto* layout = new QVBoxLayout(&window);
        (new QVBoxLayout(panel))->addWidget(reset);
        for (QWidget* control : {panel, static_cast<QWidget*>(cancel), static_cast<QWidget*>(ok)})
            layout->addWidget(control);
        KeyboardAccess::chain({reset, cancel, ok});
        cancel->setAutoDefault(true);
        ok->setDefault(true);
        QObject::connect(cancel, &QPushButton::clicked, &window, &QDialog::reject);
        QObject::connect(ok, &QPushButton::clicked, &window, &QDialog::accept);
        showActive(&window);
        focusOn(reset);
        way.takeAway(reset);
        EXPECT_TRUE(waitUntil([ok] { return ok->hasFocus(); }))
            << "the focus is on " << nameOf(QApplication::focusWidget()).toStdString();
        EXPECT_FALSE(cancel->isDefault());
        press(Qt::Key_Return);
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }
}

// A control that hides or disables itself in its own focus-out, as an item view's
// editor closes when the user clicks elsewhere, leaves the focus on the control
// clicked: the click moved it, not the control going away.
TEST_F(KeyboardAccessTest, AClickKeepsTheFocusFromAControlThatGoesAwayAsItLeaves)
{
    class Editor : public QLineEdit {
    public:
        std::function<void(QWidget*)> goAway;

    protected:
        void focusOutEvent(QFocusEvent* event) override
        {
            QLineEdit::focusOutEvent(event);
            goAway(this);
        }
    };
    const struct {
        const char* what;
        std::function<void(QWidget* control)> goAway;
    } ways[] = {
        {"hides itself", [](QWidget* control) { control->hide(); }},
        {"disables itself", [](QWidget* control) { control->setEnabled(false); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        QDialog window;
        auto* editor = new Editor;
        editor->goAway = way.goAway;
        auto* clicked = new QLineEdit(&window);
        auto* ok = new QPushButton(QStringLiteral("OK"), &window);
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* control :
             {static_cast<QWidget*>(editor), static_cast<QWidget*>(clicked), static_cast<QWidget*>(ok)})
            layout->addWidget(control);
        KeyboardAccess::chain({editor, clicked, ok});
        ok->setDefault(true);
        showActive(&window);
        focusOn(editor);
        QTest::mouseClick(clicked, Qt::LeftButton);
        EXPECT_FALSE(editor->isEnabled() && editor->isVisible()) << "the editor went away";
        EXPECT_EQ(nameOf(QApplication::focusWidget()), nameOf(clicked));
    }
}

// The file dialogs make their buttons anew as they are set up (a save dialog's Save and
// Cancel); Tab onto Cancel leaves the default's look and Return-on-a-field on the
// accepting button all the same.
TEST_F(KeyboardAccessTest, TheFileDialogsKeepTheirDefaultButton)
{
    const std::pair<const char*, QFileDialog::AcceptMode> modes[] = {
        {"a folder to open", QFileDialog::AcceptOpen},
        {"a name to save", QFileDialog::AcceptSave},
    };
    for (const auto& [what, mode] : modes) {
        SCOPED_TRACE(what);
        PromptedFileDialog dialog(QStringLiteral("Create a Library Launcher"), QStringLiteral("Save as"), nullptr);
        dialog.files()->setAcceptMode(mode);
        dialog.files()->setFileMode(QFileDialog::Directory);
        dialog.files()->setDirectory(home());
        showActive(&dialog);
        auto* box = dialog.findChild<QDialogButtonBox*>();
        auto* cancel = qobject_cast<QPushButton*>(box->button(QDialogButtonBox::Cancel));
        auto* accept = qobject_cast<QPushButton*>(
            box->button(mode == QFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open));
        ASSERT_TRUE(cancel && accept);
        for (int tabs = 0; tabs < 30 && !cancel->hasFocus(); ++tabs)
            press(Qt::Key_Tab);
        ASSERT_TRUE(cancel->hasFocus());
        EXPECT_FALSE(cancel->isDefault()) << "Cancel took the default's look";
        EXPECT_TRUE(accept->isDefault()) << "the accepting button lost it";
    }
}
