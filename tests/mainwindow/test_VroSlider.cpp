/*
 * Checks how a VroSlider maps Value to the thumb's top, thumbY, and back, and how presses and
 * drags move the thumb. With the fixture's T = 30 and S = 36, reversed puts Maximum at the top, so
 * 54 gives (72 - 54) * 30 / 36 = 15. Track presses move the thumb by LineStep pixels, drags keep
 * the offset at which the thumb was grabbed, and both clamp to 0..T. The owner's MouseDown must
 * answer true for any of this; valChanged and MouseUp are counted for the checks.
 */
#include "framework/Picture.h"
#include "mainwindow/VroSlider.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Plain grey picture of the given size; the tests look only at geometry and masks.
PicturePtr picture(int w, int h)
{
    return std::make_shared<Picture>(w, h, Qt::gray);
}

// The thumbnail-size slider as the main window sets it up: 11 x 40, an 11-pixel
// thumb, range 36..72, step 5, live and reversed (T = 30, S = 36).
class VroSliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        slider.resize(11, 40);
        slider.ThumbPic = picture(11, 11);
        slider.thumbPicClicked = picture(11, 11);
        slider.thumbPicDisabled = picture(11, 11);
        slider.trackPic = picture(11, 40);
        slider.trackPicDisabled = picture(11, 40);
        slider.Minimum = 36;
        slider.Maximum = 72;
        slider.LineStep = 5;
        slider.LiveScroll = true;
        slider.reverse = true;
        // Answering true accepts presses; an empty MouseDown or one answering false makes the
        // slider ignore them.
        slider.MouseDown = [](int, int) { return true; };
        slider.valChanged = [this] { changes << slider.Value; };
        slider.MouseUp = [this] { ++mouseUps; };
    }
    void mouse(QEvent::Type type, QPoint at)
    {
        QMouseEvent event(type, at, slider.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&slider, &event);
    }

    VroSlider slider;
    QList<int> changes;
    int mouseUps = 0;
};

TEST_F(VroSliderTest, ValueAndPositionFollowTheFormulas)
{
    ASSERT_EQ(slider.travel(), 30);
    ASSERT_EQ(slider.span(), 36);
    struct Case {
        bool reverse;
        int value;
        int thumbY;    // from setValue
        int valueBack; // from a thumb at that position
    };
    // Reversed, 63 gives 9 * 30 / 36 = 7.5, kept as 7, which maps back to 63. Not reversed, 63
    // gives 27 * 30 / 36 = 22.5, kept as 22, which maps back to 36 + 22 * 36 / 30 = 62.4, so 62:
    // the round trip can lose a value.
    const Case cases[] = {
        {true, 54, 15, 54},  {true, 63, 7, 63},   {true, 72, 0, 72},  {true, 36, 30, 36},
        {false, 54, 15, 54}, {false, 63, 22, 62}, {false, 36, 0, 36}, {false, 72, 30, 72},
    };
    for (const Case& c : cases) {
        slider.reverse = c.reverse;
        slider.setValue(c.value, false);
        EXPECT_EQ(slider.thumbY, c.thumbY) << c.reverse << " " << c.value;
        EXPECT_EQ(slider.valueFromThumb(), c.valueBack) << c.reverse << " " << c.value;
    }
}

TEST_F(VroSliderTest, SetValueClampsAndNotifiesOnlyWhenAsked)
{
    struct Case {
        int value;
        bool notify;
        int stored;
        int thumbY;
    };
    // 100 clamps to Maximum 72 with the thumb at the top, and -5 clamps to Minimum 36 at the
    // bottom. Only notify true reports the stored value.
    const Case cases[] = {{100, true, 72, 0}, {-5, true, 36, 30}, {54, false, 54, 15}, {54, true, 54, 15}};
    for (const Case& c : cases) {
        changes.clear();
        slider.setValue(c.value, c.notify);
        EXPECT_EQ(slider.Value, c.stored);
        EXPECT_EQ(slider.thumbY, c.thumbY);
        // As a vector: Qt 6.4 compares two empty lists by a memcmp that is given a null pointer.
        EXPECT_EQ(std::vector<int>(changes.cbegin(), changes.cend()),
                  c.notify ? std::vector<int>{c.stored} : std::vector<int>{});
    }
}

TEST_F(VroSliderTest, TrackPressMovesOneStepAndHoldsAtTheEnd)
{
    slider.setValue(54, false); // thumb 15..26
    struct Press {
        int y;
        int lineStep;
        int thumbY;
        int value;
    };
    // Each press moves thumbY LineStep pixels toward the press. From 15, a press below goes to 20,
    // giving 72 - 20 * 36 / 30 = 48. From 5, a step of 10 stops at 0 (72), and a step of 40 from 0
    // stops at 30 (36).
    const Press presses[] = {{35, 5, 20, 48}, {2, 5, 15, 54}, {2, 10, 5, 66}, {2, 10, 0, 72}, {39, 40, 30, 36}};
    for (const Press& p : presses) {
        slider.LineStep = p.lineStep;
        changes.clear();
        mouse(QEvent::MouseButtonPress, {5, p.y});
        mouse(QEvent::MouseButtonRelease, {5, p.y});
        EXPECT_EQ(slider.thumbY, p.thumbY) << p.y;
        EXPECT_EQ(changes, QList<int>{p.value}) << p.y;
        // A track press never leaves the thumb grabbed.
        EXPECT_FALSE(slider.mouseOnThumb);
    }
    EXPECT_EQ(mouseUps, 0); // a track press is refused: no release follows
}

TEST_F(VroSliderTest, ThumbDragFollowsTheMouseWithinTheTrack)
{
    slider.setValue(54, false);
    mouse(QEvent::MouseButtonPress, {3, 26}); // the row just below the thumb still counts
    EXPECT_TRUE(slider.mouseOnThumb);
    // Offset of the grab within the thumb: 26 - 15 = 11.
    EXPECT_EQ(slider.mouseOffY, 11);
    struct Step {
        int y;
        int thumbY;
        int value;
    };
    // The thumb follows mouse y minus the offset: 18 - 11 = 7 gives 63. Far above and far below
    // clamp to 0 and 30.
    const Step steps[] = {{18, 7, 63}, {-40, 0, 72}, {200, 30, 36}};
    for (const Step& s : steps) {
        mouse(QEvent::MouseMove, {3, s.y});
        EXPECT_EQ(slider.thumbY, s.thumbY);
        EXPECT_EQ(slider.Value, s.value);
    }
    mouse(QEvent::MouseButtonRelease, {3, 200});
    EXPECT_FALSE(slider.mouseOnThumb);
    EXPECT_EQ(mouseUps, 1);
}

TEST_F(VroSliderTest, WithoutAnOwnerYesTheSliderIgnoresTheMouse)
{
    // Both an empty MouseDown and one answering false must leave a track press (y 35) and a thumb
    // press (y 20) without effect.
    for (auto answer :
         {std::function<bool(int, int)>(), std::function<bool(int, int)>([](int, int) { return false; })}) {
        slider.MouseDown = answer;
        slider.setValue(54, false);
        mouse(QEvent::MouseButtonPress, {5, 35});
        mouse(QEvent::MouseButtonPress, {3, 20});
        EXPECT_EQ(slider.thumbY, 15);
        EXPECT_FALSE(slider.mouseOnThumb);
        EXPECT_TRUE(changes.isEmpty());
    }
}

TEST_F(VroSliderTest, NoTravelOrSpanMapsWithoutDividingByZero)
{
    // A span of 0, and then a travel of 0 or less, must put the thumb at 0 instead of dividing.
    // With no travel, any thumb reads as Maximum.
    slider.Maximum = slider.Minimum;
    slider.setValue(50, true);
    EXPECT_EQ(slider.thumbY, 0);
    slider.Maximum = 72;
    slider.resize(11, 5); // shorter than the thumb
    slider.setValue(60, false);
    EXPECT_EQ(slider.thumbY, 0);
    EXPECT_EQ(slider.valueFromThumb(), 72);
}

TEST_F(VroSliderTest, PaintDrawsTheThumbMaskIntoAllThreeThumbs)
{
    auto mask = std::make_shared<Picture>(11, 11, Qt::white);
    slider.thumbMask = mask;
    (void)slider.grab();
    // A white mask makes the pixels transparent in every thumb picture, and the track is left
    // unmasked.
    for (const PicturePtr& thumb : {slider.ThumbPic, slider.thumbPicClicked, slider.thumbPicDisabled})
        EXPECT_EQ(qAlpha(thumb->image().pixel(5, 5)), 0);
    EXPECT_FALSE(slider.trackPic->hasMask());
}

} // namespace
