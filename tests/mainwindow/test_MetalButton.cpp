/*
 * Drives a MetalButton through pushes, clicks and paints, with every callback recording into
 * events, and checks which face it chooses. Each face is a solid picture told apart by its red
 * value, so shownRed reads the state straight from chosenPicture. Clock's fake delay stands in for
 * the wait inside Push and also notes the face shown during it. Fake microseconds make the
 * double-click timing exact. TearDown clears both clock hooks so no later test inherits them.
 */
#include "framework/Clock.h"
#include "framework/Picture.h"
#include "mainwindow/MetalButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Solid 30 x 20 face whose red value, read at (0, 0), is the only thing that tells the states
// apart: the fixture uses 1 for upPic, 2 for downPic, 3 for upPicPressed and 4 for downPicPressed,
// and the table test adds 5 and 6 for the disabled faces.
PicturePtr face(QRgb colour)
{
    return std::make_shared<Picture>(30, 20, QColor(colour));
}

// A button with a distinct face per state, recording its events and the face
// shown while a push waits.
class MetalButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        button.resize(30, 20);
        button.upPic = face(qRgb(1, 0, 0));
        button.downPic = face(qRgb(2, 0, 0));
        button.upPicPressed = face(qRgb(3, 0, 0));
        button.downPicPressed = face(qRgb(4, 0, 0));
        button.Action = [this] { events << "Action"; };
        button.MouseDown = [this](int, int) {
            events << "MouseDown";
            return true;
        };
        button.MouseUp = [this] { events << "MouseUp"; };
        button.MouseDrag = [this](int x, int y) { events << QStringLiteral("MouseDrag %1,%2").arg(x).arg(y); };
        button.DoubleClick = [this](int, int) { events << "DoubleClick"; };
        // Runs in place of Push's wait: it logs the seconds asked for and samples the face on
        // screen at that moment, so the on picture can be checked without a real delay.
        Clock::setFakeDelay([this](double seconds) {
            events << QStringLiteral("wait %1").arg(seconds);
            shownWhileWaiting = button.chosenPicture()->image().pixel(0, 0);
        });
        // Starts the fake clock at a million ticks, so double-click timing is measured from a
        // known, nonzero time.
        setTicks(1000000);
    }
    void TearDown() override
    {
        Clock::setFakeDelay({});
        Clock::setFakeMicroseconds(std::nullopt);
    }

    void mouse(QEvent::Type type, QPoint at)
    {
        // A release reports no buttons still held; a press or a move reports the left one.
        QMouseEvent event(type, at, button.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &event);
    }
    void click(QPoint at = {10, 10}, QPoint releaseAt = {10, 10})
    {
        mouse(QEvent::MouseButtonPress, at);
        // Because of this move, a release elsewhere is first seen as a drag to that point.
        mouse(QEvent::MouseMove, releaseAt);
        mouse(QEvent::MouseButtonRelease, releaseAt);
    }
    // Sixty ticks per second: 60 ticks become 60 * 1000000 / 60 = 1000000 microseconds.
    static void setTicks(qint64 ticks) { Clock::setFakeMicroseconds(ticks * 1000000 / 60); }
    int shownRed() const { return qRed(button.chosenPicture()->image().pixel(0, 0)); }

    MetalButton button;
    QStringList events;
    QRgb shownWhileWaiting = 0;
};

TEST_F(MetalButtonTest, PushShowsTheOnPictureForTheDurationThenActsOnce)
{
    button.Push(0.15);
    EXPECT_EQ(events, (QStringList{"wait 0.15", "Action"}));
    // The down face (red 2) is shown during the wait. Afterwards the button is back on up (red 1),
    // with value still false.
    EXPECT_EQ(qRed(shownWhileWaiting), 2); // downPic
    EXPECT_FALSE(button.value);
    EXPECT_EQ(shownRed(), 1);
}

TEST_F(MetalButtonTest, PushOnADisabledButtonDoesNothing)
{
    button.disabled = true;
    button.Push(0.15);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(MetalButtonTest, ClickSetsValueByStyle)
{
    struct Case {
        int style;
        bool before;
        bool after;
    };
    // Style 0 always ends false, 1 toggles, 2 always ends true and 7 leaves value as it was. Each
    // style is tried from both starting values.
    const Case cases[] = {{0, true, false}, {0, false, false}, {1, false, true}, {1, true, false},
                          {2, true, true},  {2, false, true},  {7, true, true},  {7, false, false}};
    for (const Case& c : cases) {
        button.buttonStyle = c.style;
        button.value = c.before;
        events.clear();
        click();
        EXPECT_EQ(button.value, c.after) << "style " << c.style << " from " << c.before;
        EXPECT_EQ(events.count("Action"), 1);
        // Push must reach the same value as a click from the same start.
        button.value = c.before;
        button.Push(0);
        EXPECT_EQ(button.value, c.after) << "push, style " << c.style << " from " << c.before;
    }
}

TEST_F(MetalButtonTest, ClickRaisesItsEventsInOrderAndShowsThePressedPicture)
{
    mouse(QEvent::MouseButtonPress, {10, 10});
    EXPECT_TRUE(button.onButton);
    EXPECT_EQ(shownRed(), 3); // upPicPressed while the mouse is down inside
    mouse(QEvent::MouseButtonRelease, {10, 10});
    // No move was sent, yet the release itself raises MouseDrag at its point, before Action and
    // then MouseUp.
    EXPECT_EQ(events, (QStringList{"MouseDown", "MouseDrag 10,10", "Action", "MouseUp"}));
    EXPECT_FALSE(button.onButton);
}

TEST_F(MetalButtonTest, ReleaseOutsideRaisesOnlyMouseUpAndEdgesCountAsOutside)
{
    // The button is 30 x 20, so x 0 and 30 and y 0 and 20 are its edges. A release on any of them,
    // or far off, counts as outside.
    const QPoint outside[] = {{0, 10}, {10, 0}, {30, 10}, {10, 20}, {-5, 40}};
    for (const QPoint& at : outside) {
        events.clear();
        button.value = false;
        click({10, 10}, at);
        EXPECT_FALSE(events.contains("Action")) << at.x() << "," << at.y();
        EXPECT_EQ(events.last(), "MouseUp");
        EXPECT_FALSE(button.value);
    }
}

TEST_F(MetalButtonTest, DraggedOutAndBackInActs)
{
    mouse(QEvent::MouseButtonPress, {10, 10});
    mouse(QEvent::MouseMove, {50, 50});
    // Dragging off clears onButton, and the face drops from pressed back to plain up (red 1).
    // Coming back inside before the release still acts.
    EXPECT_FALSE(button.onButton);
    EXPECT_EQ(shownRed(), 1);
    mouse(QEvent::MouseMove, {12, 12});
    mouse(QEvent::MouseButtonRelease, {12, 12});
    EXPECT_EQ(events.count("Action"), 1);
}

TEST_F(MetalButtonTest, DisabledButtonIgnoresTheMouse)
{
    button.disabled = true;
    click();
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(MetalButtonTest, PictureChoiceFollowsTheStateTable)
{
    button.upPicDisabled = face(qRgb(5, 0, 0));
    button.downPicDisabled = face(qRgb(6, 0, 0));
    struct Case {
        bool disabled, value, onButton, withDownDisabled, withUpDisabled;
        int shown;
    };
    // Each row gives disabled, value, onButton and which disabled faces exist, then the red
    // expected. Disabled with value true shows 6 when downPicDisabled exists and 5 without it.
    // With neither disabled face it shows upPic (1), even with value true.
    const Case cases[] = {
        {false, false, false, true, true, 1}, {false, false, true, true, true, 3},
        {false, true, false, true, true, 2},  {false, true, true, true, true, 4},
        {true, true, false, true, true, 6},   {true, true, true, false, true, 5},
        {true, false, true, true, true, 5},   {true, true, false, false, false, 1},
        {true, false, false, true, false, 1},
    };
    // Keeps both disabled faces so each case can put them back or remove them.
    const PicturePtr up = button.upPicDisabled, down = button.downPicDisabled;
    for (const Case& c : cases) {
        button.disabled = c.disabled;
        button.value = c.value;
        button.onButton = c.onButton;
        button.downPicDisabled = c.withDownDisabled ? down : nullptr;
        button.upPicDisabled = c.withUpDisabled ? up : nullptr;
        EXPECT_EQ(shownRed(), c.shown) << c.disabled << c.value << c.onButton;
    }
}

TEST_F(MetalButtonTest, DoubleClickWithinTheIntervalReplacesTheClick)
{
    button.detectDoubleClick = true;
    click();
    EXPECT_EQ(events.count("Action"), 1);
    // The second click comes half a double-click interval after the first, so DoubleClick replaces
    // Action and MouseUp.
    const qint64 half = Clock::doubleClickTicks() / 2;
    setTicks(Clock::ticks() + half);
    events.clear();
    click();
    EXPECT_TRUE(events.contains("DoubleClick"));
    EXPECT_FALSE(events.contains("Action"));
    EXPECT_FALSE(events.contains("MouseUp"));
    // Together with half, this puts the third click exactly one interval after the first, and the
    // test expects that bound to still count.
    setTicks(Clock::ticks() + Clock::doubleClickTicks() - half);
    events.clear();
    click(); // still measured from the single click, so a double-click again
    EXPECT_TRUE(events.contains("DoubleClick"));
    // Ten intervals on, the next click is a plain one again and raises Action.
    setTicks(Clock::ticks() + 10 * Clock::doubleClickTicks());
    events.clear();
    click();
    EXPECT_TRUE(events.contains("Action"));
}

TEST_F(MetalButtonTest, CaptionIsCentredAndDropsOnePixelWhilePressed)
{
    button.Text = QStringLiteral("Name");
    const QPoint rest = button.captionPosition({60, 25});
    button.onButton = true;
    const QPoint pressed = button.captionPosition({60, 25});
    EXPECT_EQ(pressed, rest + QPoint(0, 1));
    // Twice the left margin plus the caption's width is within a pixel of the 60-pixel width, so
    // the caption is centred.
    EXPECT_NEAR(rest.x() * 2 + QFontMetrics(button.captionFont()).horizontalAdvance(button.Text), 60, 1);
}

TEST_F(MetalButtonTest, OwnerPaintReturningTrueDrawsEverything)
{
    int painted = 0;
    button.Paint = [&](QPainter&) {
        ++painted;
        return true;
    };
    button.MaskPic = face(qRgb(255, 255, 255)); // would make the face transparent
    (void)button.grab();
    // Paint returning true replaces all drawing, so the mask is never applied and upPic stays
    // unmasked.
    EXPECT_EQ(painted, 1);
    EXPECT_FALSE(button.upPic->hasMask());
}

TEST_F(MetalButtonTest, MaskIsDrawnIntoTheSharedChosenPicture)
{
    // Black mask with one white pixel at (0, 0). After painting, that pixel of the face is
    // transparent and the rest, such as (5, 5), stays opaque.
    auto mask = std::make_shared<Picture>(30, 20, Qt::black);
    QImage pixels = mask->pixels();
    pixels.setPixel(0, 0, qRgb(255, 255, 255));
    mask->setPixels(pixels);
    button.MaskPic = mask;
    MetalButton other; // holds the same face, without a mask of its own
    other.upPic = button.upPic;
    (void)button.grab();
    // Both buttons hold the same Picture, so the mask written by one paint is seen through the
    // other too.
    for (const MetalButton* holder : {&button, &other}) {
        EXPECT_EQ(qAlpha(holder->upPic->image().pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(holder->upPic->image().pixel(5, 5)), 255);
    }
    EXPECT_FALSE(button.downPic->hasMask()) << "only the picture shown is masked";
}

TEST_F(MetalButtonTest, DoSetRaisesSetWithTheArgument)
{
    QList<bool> seen;
    button.set = [&](bool v) { seen << v; };
    button.doSet(true);
    button.doSet(false);
    EXPECT_EQ(seen, (QList<bool>{true, false}));
}

} // namespace
