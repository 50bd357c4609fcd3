// Shelvana Menu's own settings and windows: the preferences panel with its preview,
// the password window and the About window. Pictures of each go to build/screenshots/menu.
#include "RecordedWarnings.h"
#include "TestHome.h"
#include "companions/launcher/PasswordWindow.h"
#include "companions/menu/MenuAboutWindow.h"
#include "companions/menu/MenuDefaults.h"
#include "companions/menu/PasswordPrompt.h"
#include "companions/menu/PrefsPanel.h"
#include "companions/menu/ShvMenuController.h"
#include "companions/menu/ThumbSettings.h"
#include "companions/menu/ThumbSizeView.h"
#include "framework/FileCalls.h"
#include "framework/MessageBox.h"
#include "platform/CFPreferencesMBS.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSlider>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString resources()
{
    return QStringLiteral(SHV_MENU_RESOURCES);
}

// Creates the screenshot folder first (mkpath also succeeds when it already exists), then saves
// the widget's grab as name.png; the result of save is not checked, so a picture that cannot be
// written fails no test.
void shoot(QWidget* w, const QString& name)
{
    QDir().mkpath(QStringLiteral(SHV_SHOTS));
    w->grab().save(QStringLiteral(SHV_SHOTS "/") + name + QStringLiteral(".png"));
}

// Reads the raw stored value, not MenuDefaults' parsed one, so a test can check the exact text
// written, such as "48" or "NO".
QVariant stored(const QString& key)
{
    return CFPreferencesMBS::CopyAppValue(key, MenuDefaults::domain());
}

class MenuWindowsTest : public TestHome {};

// Filled only by the MessageBox hook installed in the write-failure test and cleared before each
// of its cases, so it holds exactly what one change told.
QStringList told; // what the message box was given

// Each case stores raw values and checks how MenuDefaults reads them back: nothing stored gives 36
// and off, the texts "52" and "YES" give 52 and on, unparseable text gives the minimum size and
// off, and "100000" is clamped to the maximum.
TEST_F(MenuWindowsTest, DefaultsAsRegisteredAndAsStored)
{
    const struct {
        const char* what;
        QVariant thumbSize, showThumbs;
        int size;
        bool show;
    } cases[] = {
        {"nothing stored", {}, {}, 36, false},
        {"texts", QString("52"), QString("YES"), 52, true},
        {"a boolean and a number", 20, true, 20, true},
        {"no number, no yes", QString("big"), QString("maybe"), MenuDefaults::minimumThumbSize, false},
        {"too large", QString("100000"), QString("NO"), MenuDefaults::maximumThumbSize, false},
    };
    for (const auto& c : cases) {
        CFPreferencesMBS::SetAppValue("thumbSize", c.thumbSize, MenuDefaults::domain());
        CFPreferencesMBS::SetAppValue("showThumbs", c.showThumbs, MenuDefaults::domain());
        // Writing out must succeed before MenuDefaults reads, so a failed write stops the test
        // rather than being misread as a parsing result.
        ASSERT_TRUE(CFPreferencesMBS::AppSynchronize(MenuDefaults::domain()));
        EXPECT_EQ(MenuDefaults::thumbSize(), c.size) << c.what;
        EXPECT_EQ(MenuDefaults::showThumbs(), c.show) << c.what;
    }
}

// No explicit save is ever called: each control change must land at once both in the in-memory
// ThumbSettings and as a string in the stored domain.
TEST_F(MenuWindowsTest, PanelWritesEachChangeAtOnce)
{
    ThumbSettings settings{true, 36};
    PrefsPanel panel(&settings, resources());
    panel.showPrefsPanel();
    EXPECT_TRUE(panel.thumbSizeCB()->isChecked());
    EXPECT_EQ(panel.thumbSizeSlider()->value(), 36);
    shoot(&panel, "prefs-thumbnails-on");

    // A programmatic setValue is enough to trigger the write: 48 must appear in ThumbSettings and
    // be stored as the text "48", not as a number.
    panel.thumbSizeSlider()->setValue(48);
    EXPECT_EQ(settings.currentRowHeight, 48);
    EXPECT_EQ(stored("thumbSize"), QVariant(QString("48")));
    // Clicking toggles the checkbox off, which is stored as "NO"; the second click below turns it
    // back on and stores "YES".
    panel.thumbSizeCB()->click();
    EXPECT_FALSE(settings.showThumbnails);
    EXPECT_EQ(stored("showThumbs"), QVariant(QString("NO")));
    shoot(&panel, "prefs-thumbnails-off");
    panel.thumbSizeCB()->click();
    EXPECT_EQ(stored("showThumbs"), QVariant(QString("YES")));
    // The strings the panel wrote must parse back through MenuDefaults to the same size and
    // switch.
    EXPECT_EQ(MenuDefaults::thumbSize(), 48);
    EXPECT_TRUE(MenuDefaults::showThumbs());
}

// The preview draws the sample thumbnails only while thumbnails are on.
TEST_F(MenuWindowsTest, PreviewFollowsTheSettings)
{
    ThumbSettings settings{true, 36};
    // The view reads through the two lambdas, which capture settings by reference, so changing
    // settings after construction changes the next grab without telling the view.
    ThumbSizeView view(
        resources(), [&] { return settings.showThumbnails; }, [&] { return settings.currentRowHeight; });
    const QImage on = view.grab().toImage();
    settings.showThumbnails = false;
    const QImage off = view.grab().toImage();
    // Where the first thumbnail sits (x 25…79, 27 below the top) in y-down terms.
    const QRect thumb(25 + 10, 27 + 10, 30, 16);
    int differing = 0;
    for (int y = thumb.top(); y <= thumb.bottom(); ++y) {
        for (int x = thumb.left(); x <= thumb.right(); ++x)
            differing += on.pixel(x, y) != off.pixel(x, y);
    }
    // Of the 30 × 16 = 480 sampled pixels, more than 240 must change when thumbnails are turned
    // off.
    EXPECT_GT(differing, thumb.width() * thumb.height() / 2);
}

TEST_F(MenuWindowsTest, PasswordWindowTries)
{
    int buzzes = 0;
    // The checker compares exactly, so "secret" fails; the third lambda counts each failed try as
    // a buzz.
    PasswordPrompt prompt(
        "Trip", [](const QString& typed) { return typed == "Secret"; }, [&] { ++buzzes; });
    PasswordWindow* window = prompt.window();
    const struct {
        const char* typed;
        bool opens;
    } tries[] = {{"wrong", false}, {"secret", false}, {"", false}, {"Secret", true}};
    QStringList messages;
    bool emptied = true;
    // A zero-delay timer fires only once exec below has started its event loop, so the window is
    // already showing when the tries run; exec returns only after the window closes.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(window->windowTitle(), "Library Locked: Trip");
        EXPECT_EQ(window->message(), "This Library is locked.  Enter the password below to unlock it.");
        shoot(window, "password-window");
        for (const auto& t : tries) {
            window->passwordField()->setText(t.typed);
            // Emitting the signal stands in for pressing the button. A window still visible after
            // a try records its message; one that has closed records "unlocked".
            emit window->unlockClicked();
            messages << (window->isVisible() ? window->message() : QString("unlocked"));
            // The field must be emptied after every try, right or wrong.
            emptied = emptied && window->passwordField()->text().isEmpty();
            // This holds only right after the first wrong try, so the wrong-password picture and
            // the fixed-size checks are taken once.
            if (buzzes == 1 && messages.size() == 1) {
                shoot(window, "password-window-wrong");
                EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "one size, no maximising";
                EXPECT_FALSE(window->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
            }
        }
    });
    EXPECT_TRUE(prompt.exec());
    EXPECT_EQ(messages, (QStringList{PasswordPrompt::invalidMessage, PasswordPrompt::invalidMessage,
                                     PasswordPrompt::invalidMessage, "unlocked"}));
    EXPECT_TRUE(emptied);
    // Three wrong tries give three buzzes; the empty string counts as a try too.
    EXPECT_EQ(buzzes, 3);
}

TEST_F(MenuWindowsTest, CancelOrCloseBoxGivesUp)
{
    // Cancel and the close box must act alike: exec answers false and the typed text is cleared,
    // even though the checker would accept anything.
    for (const bool closeBox : {false, true}) {
        PasswordPrompt prompt(
            "Trip", [](const QString&) { return true; }, [] {});
        QTimer::singleShot(0, [&] {
            prompt.window()->passwordField()->setText("typed");
            if (closeBox)
                prompt.window()->close();
            else
                emit prompt.window()->cancelClicked();
        });
        EXPECT_FALSE(prompt.exec()) << closeBox;
        EXPECT_TRUE(prompt.window()->passwordField()->text().isEmpty()) << closeBox;
    }
}

// The window is sized before it has a message, when nothing in it wraps yet: that
// size is a real one, asked without a warning, and the message then fits.
TEST_F(MenuWindowsTest, PasswordWindowIsSizedWithoutAWarning)
{
    warnings.clear();
    // Warnings are recorded during construction and setMessage only; the old handler is restored
    // before asserting.
    const QtMessageHandler old = qInstallMessageHandler(recordWarning);
    PasswordWindow window;
    const int bare = window.height();
    // Sixty repetitions (about 420 characters) make a message that has to wrap over several lines.
    window.setMessage(QStringLiteral("locked ").repeated(60));
    qInstallMessageHandler(old);
    EXPECT_TRUE(warnings.isEmpty()) << qPrintable(warnings.join('\n'));
    EXPECT_GT(bare, 0);
    EXPECT_GT(window.height(), bare) << "a long message makes the window taller";
}

TEST_F(MenuWindowsTest, PasswordWindowKeepsItsFrame)
{
    // The fixture's home starts with no stored frame.
    EXPECT_FALSE(MenuDefaults::passwordDialogFrame());
    QRect moved;
    {
        PasswordPrompt prompt(
            "A", [](const QString&) { return false; }, [] {});
        // The window is moved by (40, 30) and cancelled; the frame read afterwards must be exactly
        // that moved geometry. The first prompt is destroyed at the end of the scope before the
        // frame is read.
        QTimer::singleShot(0, [&] {
            moved = prompt.window()->geometry().translated(40, 30);
            prompt.window()->setGeometry(moved);
            prompt.pwCancel();
        });
        prompt.exec();
    }
    const auto saved = MenuDefaults::passwordDialogFrame();
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, moved);
    // A second prompt must open at the saved frame.
    PasswordPrompt again(
        "A", [](const QString&) { return false; }, [] {});
    QRect reopened;
    QTimer::singleShot(0, [&] {
        reopened = again.window()->geometry();
        again.pwCancel();
    });
    again.exec();
    EXPECT_EQ(reopened, *saved);

    // A non-number, three fields, or a zero size must each read as no frame at all.
    for (const char* damaged : {"12 x 3 4", "1 2 3", "1 2 0 0"}) {
        CFPreferencesMBS::SetAppValue("NSWindow Frame passwordDialog", QString(damaged), MenuDefaults::domain());
        ASSERT_TRUE(CFPreferencesMBS::AppSynchronize(MenuDefaults::domain()));
        EXPECT_FALSE(MenuDefaults::passwordDialogFrame()) << damaged;
    }
}

// A change of Shelvana Menu's preferences that cannot be written is told with the
// preferences file and the system's reason, once (a drag after its release), and
// what the menu then uses is what the file still holds.
TEST_F(MenuWindowsTest, AChangeThatCannotBeWrittenIsToldAndTheStoredValuesStay)
{
    using Call = FileCalls::Call;
    const QRect storedFrame(10, 20, 300, 150);
    ThumbSettings settings{true, 52};
    PrefsPanel panel(&settings, resources());
    // While the slider is held down, moving through 60, 70 and 80 must tell nothing; only the
    // release may write, and its failure is told once.
    const auto drag = [&panel] {
        panel.thumbSizeSlider()->setSliderDown(true);
        for (const int size : {60, 70, 80}) {
            panel.thumbSizeSlider()->setSliderPosition(size);
            EXPECT_EQ(told.size(), 0) << "nothing is told while the slider is held";
        }
        panel.thumbSizeSlider()->setSliderDown(false);
    };
    // Moving the window and cancelling makes the prompt save its frame, which runs into the
    // injected fault.
    const auto moveAndCancel = [] {
        PasswordPrompt prompt(
            "A", [](const QString&) { return false; }, [] {});
        QTimer::singleShot(0, [&] {
            prompt.window()->setGeometry(prompt.window()->geometry().translated(40, 30));
            prompt.pwCancel();
        });
        prompt.exec();
    };
    // This note is added only for the thumbnail settings; the window-place case expects no note.
    const QString keptNote = " The settings saved before are kept.";
    const struct {
        const char* what;
        Call call;
        int error;
        std::function<void()> change;
        QString what_told;
        QString note;
    } cases[] = {
        {"thumbnails off, no permission", Call::Create, EACCES, [&panel] { panel.thumbSizeCB()->click(); },
         "the thumbnail settings", keptNote},
        {"size by a key, disk full", Call::Write, ENOSPC, [&panel] { panel.thumbSizeSlider()->setValue(20); },
         "the thumbnail settings", keptNote},
        {"size dragged, read-only", Call::Rename, EROFS, drag, "the thumbnail settings", keptNote},
        {"the password window's place, I/O error", Call::Write, EIO, moveAndCancel, "the password window's place", {}},
    };
    for (const auto& c : cases) {
        // Each case restores the stored values through the setters, which must succeed, before any
        // fault is set.
        ASSERT_TRUE(MenuDefaults::setShowThumbs(true));
        ASSERT_TRUE(MenuDefaults::setThumbSize(52));
        ASSERT_TRUE(MenuDefaults::setPasswordDialogFrame(storedFrame));
        // The in-memory settings are reset and the panel is shown again, so every case starts from
        // on and 52.
        settings = {true, 52};
        panel.showPrefsPanel();
        told.clear();
        // The hook collects message text instead of showing a box; the previous hook is restored
        // right after the change.
        const auto previous = MessageBox::setHook([](const QString& text) { told << text; });
        // Only the case's kind of file call fails, with its errno; every other call succeeds. The
        // fault is cleared before the read-backs below, so those reads work.
        FileCalls::setFault([&c](Call call, const QString&) { return call == c.call ? c.error : 0; });
        c.change();
        FileCalls::setFault({});
        MessageBox::setHook(previous);
        // The expected reason is the system's strerror text, decoded from the local 8-bit
        // encoding.
        const QString reason = QString::fromLocal8Bit(std::strerror(c.error));
        EXPECT_EQ(told, QStringList{QString("Shelvana Menu could not save %1 in \"%2\": %3.%4")
                                        .arg(c.what_told, MenuDefaults::file(), reason, c.note)})
            << c.what;
        // After the failure, the file still holds YES, 52 and the old frame, and the settings and
        // controls are back at on and 52.
        EXPECT_EQ(stored("showThumbs"), QVariant(QString("YES"))) << c.what;
        EXPECT_EQ(stored("thumbSize"), QVariant(QString("52"))) << c.what;
        EXPECT_EQ(MenuDefaults::passwordDialogFrame().value_or(QRect()), storedFrame) << c.what;
        EXPECT_TRUE(settings.showThumbnails && panel.thumbSizeCB()->isChecked()) << c.what;
        EXPECT_EQ(settings.currentRowHeight, 52) << c.what;
        EXPECT_EQ(panel.thumbSizeSlider()->value(), 52) << c.what;
    }
}

TEST_F(MenuWindowsTest, AboutWindowShowsTheBundleVersion)
{
    // A non-empty bundle version replaces the version label; an empty one leaves the text the
    // window was designed with.
    const struct {
        const char* bundleVersion;
        const char* versionLine; // "" the designed text
    } cases[] = {
        {"1.2", "Version 1.2"},
        {"138", "Version 138"},
        {"", ""},
    };
    for (const auto& c : cases) {
        MenuAboutWindow about(resources());
        const QString designed = about.aboutVersionString()->text();
        about.showAboutWindow(c.bundleVersion);
        EXPECT_EQ(about.aboutVersionString()->text(), *c.versionLine ? QString(c.versionLine) : designed)
            << c.bundleVersion;
        // Every non-empty label is gathered, and exactly one may start with the word Version or
        // Build, so no second version line appears.
        QStringList lines;
        for (const QLabel* label : about.findChildren<QLabel*>())
            if (!label->text().isEmpty())
                lines << label->text();
        EXPECT_EQ(lines.filter(QRegularExpression("^(Version|Build)\\b")).size(), 1)
            << "one version line and no other: " << lines.join(" | ").toStdString();
        // Only the "138" case is photographed, so one picture results.
        if (QLatin1String(c.bundleVersion) == QLatin1String("138"))
            shoot(&about, "about-window");
    }
}

} // namespace
