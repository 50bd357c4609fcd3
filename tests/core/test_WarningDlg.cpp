// The common message dialog: the button spec, default and cancel buttons, the key
// rules, copying from the message, the link line, the main window's title while the
// dialog is active, fitting to the message, the shared instance, and the style's
// pictures of the buttons reused from one dialog to the next.
#include "WaitUntil.h"
#include "core/MainModulePrefs.h"
#include "core/Menu.h"
#include "core/WarningDlg.h"
#include "framework/Clock.h"
#include "framework/Picture.h"
#include "mainwindow/ListWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QStyleOption>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace {

class WarningDlgTest : public ::testing::Test {
protected:
    // The elaborated "class WarningDlg" is needed because a function of the same name hides the
    // class name in this scope; the shared-instance test calls that function.
    void SetUp() override { dlg = std::make_unique<class WarningDlg>(); }

    // A failed wait ends only this helper, not the calling test: ASSERT_TRUE returns from the void
    // function it sits in, though the failure is still recorded.
    void showActive()
    {
        dlg->show();
        dlg->activateWindow();
        ASSERT_TRUE(waitUntilActive(dlg.get()));
    }

    // isVisibleTo(dlg) judges each button relative to the dialog, so captions can be checked
    // before the dialog is ever shown; a hidden button reads as "<hidden>" so position and
    // visibility are compared in one list.
    QStringList captions() const
    {
        QStringList shown;
        for (WarningDlgPB* b : dlg->PB)
            shown << (b->isVisibleTo(dlg.get()) ? b->text() : QStringLiteral("<hidden>"));
        return shown;
    }

    std::unique_ptr<class WarningDlg> dlg;
};

} // namespace

// Each spec is a comma list of up to four captions, then an optional ";" and checkbox text. For
// example, "One,Two,Three,Four,Five" shows only four buttons. "A;Box;ignored" labels the box "Box"
// and drops the third part. An empty caption or empty box text hides that control.
TEST_F(WarningDlgTest, ButtonSpecs)
{
    const struct {
        const char* spec;
        QStringList buttons;  // PB(0) .. PB(3)
        const char* checkbox; // nullptr: hidden
    } cases[] = {
        {"OK,,,;", {"OK", "<hidden>", "<hidden>", "<hidden>"}, nullptr},
        {"Yes,No,,;", {"Yes", "No", "<hidden>", "<hidden>"}, nullptr},
        {"Cancel,Delete;", {"Cancel", "Delete", "<hidden>", "<hidden>"}, nullptr},
        {"OK;Always check for newer version at startup",
         {"OK", "<hidden>", "<hidden>", "<hidden>"},
         "Always check for newer version at startup"},
        {"Continue,iPhoto,,Shelvana;Don't Ask This Again",
         {"Continue", "iPhoto", "<hidden>", "Shelvana"},
         "Don't Ask This Again"},
        {"One,Two,Three,Four,Five", {"One", "Two", "Three", "Four"}, nullptr},
        {"A;Box;ignored", {"A", "<hidden>", "<hidden>", "<hidden>"}, "Box"},
        {"OK", {"OK", "<hidden>", "<hidden>", "<hidden>"}, nullptr},
    };
    for (const auto& c : cases) {
        dlg->setControls(c.spec);
        EXPECT_EQ(captions(), c.buttons) << c.spec;
        EXPECT_EQ(dlg->dontAskCB->isVisibleTo(dlg.get()), c.checkbox != nullptr) << c.spec;
        if (c.checkbox) {
            EXPECT_EQ(dlg->dontAskCB->text(), c.checkbox) << c.spec;
        }
    }
}

// PB[0] sits rightmost and each later button sits further left. PB[3] is checked through mapTo, so
// its x is measured in dialog coordinates even if it sits inside a child panel.
TEST_F(WarningDlgTest, ButtonsSitRightToLeftWithTheFourthAtTheLeftEdge)
{
    dlg->setControls("Continue,iPhoto,Other,Shelvana");
    showActive();
    EXPECT_GT(dlg->PB[0]->x(), dlg->PB[1]->x());
    EXPECT_GT(dlg->PB[1]->x(), dlg->PB[2]->x());
    EXPECT_GT(dlg->PB[2]->x(), dlg->PB[3]->x());
    EXPECT_EQ(dlg->PB[3]->mapTo(dlg.get(), QPoint()).x(), 20);
}

// Showing the box always unchecks it. A spec that hides the box leaves its checked state as it
// was, so the earlier answer can still be read.
TEST_F(WarningDlgTest, CheckboxIsUncheckedWhenShownAndKeptWhenHidden)
{
    dlg->dontAskCB->setChecked(true);
    dlg->setControls("OK;Don't Ask Me Again");
    EXPECT_FALSE(dlg->dontAskCB->isChecked());

    dlg->dontAskCB->setChecked(true);
    dlg->setControls("OK;");
    EXPECT_FALSE(dlg->dontAskCB->isVisibleTo(dlg.get()));
    EXPECT_TRUE(dlg->dontAskCB->isChecked());
}

// One index goes to both setDefault and setCancel. Indexes 0 to 3 flag that single button, while 4
// and -1 clear both flags on all four buttons. Every button is checked in each case, so a flag
// left over from an earlier case would fail.
TEST_F(WarningDlgTest, DefaultAndCancelFlagsAreExclusive)
{
    const struct {
        int index;
        int expectedDefault; // -1: none
    } cases[] = {{0, 0}, {3, 3}, {4, -1}, {-1, -1}, {1, 1}};
    for (const auto& c : cases) {
        dlg->setDefault(c.index);
        dlg->setCancel(c.index);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(dlg->PB[i]->isDefault(), i == c.expectedDefault) << c.index << " button " << i;
            EXPECT_EQ(dlg->PB[i]->cancel, i == c.expectedDefault) << c.index << " button " << i;
        }
    }
}

// Which button a key pushes; -1 when it pushes none and the dialog stays up.
TEST_F(WarningDlgTest, KeysPushButtons)
{
    struct Case {
        const char* what;
        const char* spec;
        int defaultIndex;
        int cancelIndex;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int expected;
    };
    // Letter keys match the first letter of a visible caption in either case. In "Save,Skip", S
    // pushes PB[0] because it sits rightmost. With the Control modifier, which Qt reports for
    // Command on macOS, a letter pushes nothing.
    const Case cases[] = {
        {"Return pushes the default", "Yes,No", 0, 1, Qt::Key_Return, Qt::NoModifier, 0},
        {"Enter pushes the default", "Yes,No", 1, 0, Qt::Key_Enter, Qt::KeypadModifier, 1},
        {"Escape pushes the cancel button", "Yes,No", 0, 1, Qt::Key_Escape, Qt::NoModifier, 1},
        {"Command-period pushes the cancel button", "Yes,No", 0, 1, Qt::Key_Period, Qt::ControlModifier, 1},
        {"one button answers all: Return", "OK", 0, 0, Qt::Key_Return, Qt::NoModifier, 0},
        {"one button answers all: Escape", "OK", 0, 0, Qt::Key_Escape, Qt::NoModifier, 0},
        {"no default button", "Yes,No", 4, 1, Qt::Key_Return, Qt::NoModifier, -1},
        {"no cancel button", "Yes,No", 0, -1, Qt::Key_Escape, Qt::NoModifier, -1},
        {"a hidden default button is not pushed", "Yes,No", 2, 1, Qt::Key_Return, Qt::NoModifier, -1},
        {"first letter, other case", "Cancel,Delete", 0, 0, Qt::Key_D, Qt::NoModifier, 1},
        {"first letter, capital", "Cancel,Delete", 0, 0, Qt::Key_C, Qt::ShiftModifier, 0},
        {"letters of three captions: s", "Continue,iPhoto,,Shelvana", 0, 0, Qt::Key_S, Qt::NoModifier, 3},
        {"letters of three captions: i", "Continue,iPhoto,,Shelvana", 0, 0, Qt::Key_I, Qt::NoModifier, 1},
        {"same letter: the button further right wins", "Save,Skip", 0, 0, Qt::Key_S, Qt::NoModifier, 0},
        {"a letter matching no caption", "Cancel,Delete", 0, 0, Qt::Key_X, Qt::NoModifier, -1},
        {"a letter with Command is a menu key", "Cancel,Delete", 0, 0, Qt::Key_D, Qt::ControlModifier, -1},
    };
    for (const Case& c : cases) {
        // A new dialog is made per case because a pushed button hides the dialog, and default or
        // cancel flags from the previous case would otherwise remain.
        dlg = std::make_unique<class WarningDlg>();
        dlg->setControls(c.spec);
        dlg->setDefault(c.defaultIndex);
        dlg->setCancel(c.cancelIndex);
        showActive();
        // A key that pushes nothing leaves the -1 set here, which keeps it apart from a push of
        // button 0.
        dlg->result = -1;
        QTest::keyClick(dlg.get(), c.key, c.modifiers);
        EXPECT_EQ(dlg->result, c.expected) << c.what;
        // The dialog hides exactly when a button was pushed; a key that pushes nothing leaves it
        // up.
        EXPECT_EQ(dlg->isVisible(), c.expected < 0) << c.what;
    }
}

// A button marked persistent still records its index in result but leaves the dialog shown; an
// unmarked button both records and hides.
TEST_F(WarningDlgTest, PersistentButtonSetsResultAndStaysUp)
{
    dlg->setControls("Check,Done");
    dlg->persistent[1] = true;
    showActive();
    dlg->PB[1]->click();
    EXPECT_EQ(dlg->result, 1);
    EXPECT_TRUE(dlg->isVisible());
    dlg->PB[0]->click();
    EXPECT_EQ(dlg->result, 0);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(WarningDlgTest, ModalShowReturnsAfterAButton)
{
    dlg->setControls("OK,Cancel");
    // A zero-delay timer fires only once ShowModal's event loop is running, so the click lands
    // inside the modal session and ShowModal can return.
    QTimer::singleShot(0, dlg.get(), [this] { dlg->PB[1]->click(); });
    dlg->ShowModal();
    EXPECT_EQ(dlg->result, 1);
    EXPECT_FALSE(dlg->isVisible());
}

// ---- copying from the message ----------------------------------------------------

class WarningDlgCopyTest : public WarningDlgTest {
protected:
    // allowCopy is set before the message is fitted and shown. The clipboard is seeded with
    // "before" so a copy that writes nothing shows up.
    void SetUp() override
    {
        WarningDlgTest::SetUp();
        dlg->allowCopy = true;
        dlg->fitToMessage("Library Family not found.");
        dlg->setControls("OK");
        showActive();
        QGuiApplication::clipboard()->setText("before");
        // Ticks are converted at 60 per second: 1000 ticks give 1000 * 1000000 / 60 = 16666666
        // microseconds. Multiplying first keeps the integer division's loss under one microsecond.
        Clock::setFakeMicroseconds(now * 1000000 / 60);
    }
    // Clearing the fake time here keeps later tests on the real clock.
    void TearDown() override { Clock::setFakeMicroseconds(std::nullopt); }

    // The anchor goes to start and the position to start + length, so length characters are
    // selected; length 0 leaves a bare cursor.
    void select(int start, int length)
    {
        QTextCursor cursor = dlg->WarningMsgST->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        dlg->WarningMsgST->setTextCursor(cursor);
    }
    // A fresh dialog's context menu holds exactly one action, "Copy", so index 0 is that action.
    void copy() { dlg->WarningDlgCM->actions().at(0)->trigger(); }
    // The fake clock is advanced before each click, so the tick gap between clicks decides whether
    // they count toward a triple click. (30, 8) lands on the first text line.
    void click(int ticksLater)
    {
        now += ticksLater;
        Clock::setFakeMicroseconds(now * 1000000 / 60);
        QTest::mouseClick(dlg->WarningMsgST->viewport(), Qt::LeftButton, {}, QPoint(30, 8));
    }
    QString selected() const { return dlg->WarningMsgST->textCursor().selectedText(); }

    qint64 now = 1000;
};

// For example, {8, 3} selects characters 8 to 10 of "Library Family not found.", which is "Fam".
// An empty selection leaves the clipboard unchanged.
TEST_F(WarningDlgCopyTest, CopyPutsExactlyTheSelection)
{
    const struct {
        int start, length;
        const char* expected;
    } cases[] = {{8, 3, "Fam"}, {0, 7, "Library"}, {0, 25, "Library Family not found."}};
    for (const auto& c : cases) {
        select(c.start, c.length);
        copy();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.expected);
    }
    select(5, 0);
    QGuiApplication::clipboard()->setText("kept");
    copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

// Three clicks one tick apart select the whole message. After a slow click the count restarts and
// the selection clears. A second slow click followed by one fast click makes only two clicks
// within the interval, so the message is not fully selected.
TEST_F(WarningDlgCopyTest, ThreeClicksWithinTheIntervalSelectAll)
{
    const qint64 interval = Clock::doubleClickTicks();
    click(100);
    click(1);
    click(1);
    EXPECT_EQ(selected(), "Library Family not found.");
    copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Library Family not found.");

    click(interval + 1); // a slow click starts over
    EXPECT_TRUE(selected().isEmpty());
    click(interval + 1);
    click(1);
    EXPECT_NE(selected(), "Library Family not found.");
}

// With copying off, a fast triple click selects nothing and Edit Copy is disabled. Turning copying
// on enables Copy only; the other listed items stay disabled while the dialog is active.
TEST_F(WarningDlgCopyTest, WithoutAllowCopyNothingIsSelectedAndCopyIsOff)
{
    dlg->allowCopy = false;
    click(100);
    click(1);
    click(1);
    EXPECT_TRUE(selected().isEmpty());

    // The enabled states are read only after an explicit updateEnabling, which follows each change
    // of allowCopy.
    Menu()->updateEnabling();
    EXPECT_FALSE(EditCopy()->isEnabled());
    dlg->allowCopy = true;
    Menu()->updateEnabling();
    EXPECT_TRUE(EditCopy()->isEnabled());
    for (MenuItem* off : std::initializer_list<MenuItem*>{FileAdd(), FileQuit(), EditPaste(), EditCut(), EditClear(),
                                                          WindowShelvana(), ThumbnailsRandom()})
        EXPECT_FALSE(off->isEnabled()) << off->name().toStdString();
}

// ---- the link line -----------------------------------------------------------------

namespace {
// Q_OBJECT in a .cpp file is why the file ends by including its own moc output. QDesktopServices
// calls a handler slot by name, so open must be declared as a slot.
class AddressRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};
}

TEST_F(WarningDlgTest, LinkLineOpensOnlyWebAndMailAddresses)
{
    AddressRecorder recorder;
    // file and ftp are routed to the recorder as well, so a refused address that reached openUrl
    // would be counted rather than opened.
    for (const char* scheme : {"http", "https", "mailto", "file", "ftp"})
        QDesktopServices::setUrlHandler(scheme, &recorder, "open");

    const struct {
        const char* address;
        bool opened;
    } cases[] = {
        {"https://example.org/shelvana", true},
        {"mailto:help@example.org", true},
        {"file:///etc/passwd", false},
        {"ftp://example.org/", false},
    };
    for (const auto& c : cases) {
        dlg = std::make_unique<class WarningDlg>();
        dlg->fitToMessage("A newer version is available.", true);
        dlg->URLST->setText(c.address);
        dlg->URLST->show();
        // The label text and theURL are set separately; every case uses the same address for both.
        dlg->theURL = c.address;
        dlg->setControls("OK");
        showActive();
        recorder.opened.clear();
        QTest::mouseClick(dlg->URLST, Qt::LeftButton);
        EXPECT_EQ(recorder.opened.size(), c.opened ? 1 : 0) << c.address;
        // The label turns (150, 0, 150) after a click whether or not the address was opened, and
        // the dialog stays up.
        EXPECT_EQ(dlg->URLST->palette().color(QPalette::WindowText), QColor(150, 0, 150)) << c.address;
        EXPECT_TRUE(dlg->isVisible()) << c.address;
    }
    // Removing the handlers keeps later tests from sending addresses to a recorder that no longer
    // exists.
    for (const char* scheme : {"http", "https", "mailto", "file", "ftp"})
        QDesktopServices::unsetUrlHandler(scheme);
}

// ---- the main window's title --------------------------------------------------------

TEST_F(WarningDlgTest, MainWindowShowsTheDialogTitleWhileActive)
{
    const QString own = ListWindow()->windowTitle();
    // While the dialog is active, the main window shows mainWindowTitle. After a button closes the
    // dialog, the window's own title, saved in own, comes back.
    dlg->mainWindowTitle = "Welcome";
    dlg->setControls("OK");
    showActive();
    EXPECT_EQ(ListWindow()->windowTitle(), "Welcome");
    dlg->PB[0]->click();
    EXPECT_EQ(ListWindow()->windowTitle(), own);

    // A dialog with no mainWindowTitle leaves the main window's title alone both while shown and
    // after hiding.
    auto untouched = std::make_unique<class WarningDlg>();
    ListWindow()->setWindowTitle("Kept");
    untouched->setControls("OK");
    untouched->show();
    untouched->activateWindow();
    ASSERT_TRUE(waitUntilActive(untouched.get()));
    EXPECT_EQ(ListWindow()->windowTitle(), "Kept");
    untouched->hide();
    EXPECT_EQ(ListWindow()->windowTitle(), "Kept");
    ListWindow()->setWindowTitle(own);
}

// ---- fitting and the icon ----------------------------------------------------------

TEST_F(WarningDlgTest, FittingGrowsWithTheTextAndKeepsTheBottomRow)
{
    dlg->setControls("OK;Don't Ask Me Again");
    dlg->fitToMessage("Short.");
    const int oneLine = dlg->height();
    // The gaps are measured from the bottom edge so the test can later check that the button and
    // box move down with a taller dialog.
    const int buttonGap = dlg->height() - dlg->PB[0]->mapTo(dlg.get(), QPoint()).y();
    const int boxGap = dlg->height() - dlg->dontAskCB->mapTo(dlg.get(), QPoint()).y();

    // Resetting to the base size before each fit makes every fit start from the same size instead
    // of the previous fitted height.
    dlg->resize(WarningDlg::baseWidth, WarningDlg::baseHeight);
    dlg->fitToMessage(QString("A longer message that wraps. ").repeated(12));
    EXPECT_GT(dlg->height(), oneLine);
    EXPECT_EQ(dlg->height() - dlg->PB[0]->mapTo(dlg.get(), QPoint()).y(), buttonGap);
    EXPECT_EQ(dlg->height() - dlg->dontAskCB->mapTo(dlg.get(), QPoint()).y(), boxGap);
    EXPECT_EQ(dlg->WarningMsgST->toPlainText(), QString("A longer message that wraps. ").repeated(12));

    dlg->resize(WarningDlg::baseWidth, WarningDlg::baseHeight);
    // Passing true reserves the link line, so the height becomes oneLine + linkLineHeight for the
    // same one-line text.
    dlg->fitToMessage("Short.", true);
    EXPECT_EQ(dlg->height(), oneLine + WarningDlg::linkLineHeight);

    // A carriage return in the message becomes a line break in the shown text.
    dlg->fitToMessage("one\rtwo");
    EXPECT_EQ(dlg->WarningMsgST->toPlainText(), "one\ntwo");
}

// A mode counts as drawn if any pixel differs from the panel gray (203, 203, 203). The scan stops
// at the first such pixel, and only modes 1 to 3 draw.
TEST_F(WarningDlgTest, IconModesOneToThreeDrawAnIcon)
{
    const QColor panel(203, 203, 203);
    for (int mode : {0, 1, 2, 3, 4}) {
        dlg->iconMode = mode;
        const QImage icon = dlg->IconCanvas->grab().toImage();
        bool drawn = false;
        for (int y = 0; y < icon.height() && !drawn; ++y)
            for (int x = 0; x < icon.width() && !drawn; ++x)
                drawn = icon.pixelColor(x, y) != panel;
        EXPECT_EQ(drawn, mode >= 1 && mode <= 3) << "mode " << mode;
    }
}

// Each WarningDlg() call returns the same object, so settings made through one call are seen by
// the next. A directly built dialog starts from the constructor's values instead.
TEST(WarningDlgShared, SharedInstanceKeepsItsStateNewOnesStartFresh)
{
    class WarningDlg* shared = WarningDlg();
    EXPECT_EQ(shared, WarningDlg());
    shared->setControls("Launch,Cancel;Don't Ask This Again");
    shared->iconMode = 2;
    shared->result = 1;
    EXPECT_EQ(WarningDlg()->PB[1]->text(), "Cancel");
    EXPECT_EQ(WarningDlg()->iconMode, 2);
    EXPECT_EQ(WarningDlg()->result, 1);

    class WarningDlg fresh;
    EXPECT_EQ(fresh.result, 0);
    EXPECT_EQ(fresh.iconMode, 0);
    EXPECT_EQ(fresh.buttonCount, 4);
    EXPECT_EQ(fresh.PB[0]->text(), "");
    EXPECT_EQ(fresh.WarningDlgCM->actions().size(), 1);
    EXPECT_EQ(fresh.WarningDlgCM->actions().at(0)->text(), "Copy");
}

#include "test_WarningDlg.moc"

TEST_F(WarningDlgTest, WindowBackgroundIsStretchedAcrossTheWidthFromItsTop)
{
    // A narrow picture: blue on top, red below the dialog's height.
    auto background = std::make_shared<Picture>(4, 400, Qt::red);
    QImage pixels = background->pixels();
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 4; ++x)
            pixels.setPixelColor(x, y, Qt::blue);
    background->setPixels(pixels);

    MainModule::windowBackground = background;
    const QImage shown = dlg->grab().toImage();
    // The background is cleared right after the grab, so the second grab below draws without it.
    MainModule::windowBackground = nullptr;

    // Outside the panel and the frame: the corners of the window itself.
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::blue));
    // The picture is 400 rows tall with blue only in the top 300. A blue bottom-right corner
    // therefore shows the picture is drawn from its top at its own height: scaled to the dialog's
    // height, its bottom rows would be red.
    EXPECT_EQ(shown.pixelColor(dlg->width() - 3, dlg->height() - 3), QColor(Qt::blue));
    // With no background picture, the window's corner shows the panel gray instead.
    EXPECT_EQ(dlg->grab().toImage().pixelColor(2, 2), QColor(203, 203, 203));
}
