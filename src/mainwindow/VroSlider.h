#pragma once

#include "framework/Picture.h"

#include <QWidget>
#include <functional>

// A vertical slider drawn from pictures: a track stretched over the control and a
// thumb that moves up and down on it. The owner sets the pictures, the range and
// the options, and answers MouseDown with true to let the slider follow the mouse.
// The thumb mask is drawn into the shared thumb pictures, which keep it.
class VroSlider : public QWidget {
public:
    explicit VroSlider(QWidget* parent = nullptr);

    // Fields, in declaration order.
    PicturePtr ThumbPic;
    int Minimum = 0;
    int Maximum = 0;
    int Value = 0;
    bool LiveScroll = false;
    int LineStep = 0;
    int PageStep = 0; // not consulted
    int thumbX = 0;
    int thumbY = 0;
    PicturePtr thumbMask;
    PicturePtr thumbPicClicked;
    bool mouseOnThumb = false;
    bool vertical = false; // not consulted: the slider is always vertical
    int mouseOffx = 0;
    int mouseOffY = 0;
    int saveValue = 0;
    int startX = 0;
    int startY = 0;
    bool hasMoved = false;
    PicturePtr trackPic;
    PicturePtr thumbPicDisabled;
    PicturePtr trackPicDisabled;
    bool reverse = false; // true: the top of the track stands for Maximum

    // Events raised to the owner, in declaration order.
    std::function<void()> valChanged;
    std::function<bool(int x, int y)> MouseDown; // true lets the slider track the mouse
    std::function<void()> MouseUp;

    // Sets Value, held in the range, moves the thumb to match and, with `notify`,
    // raises valChanged (also when Value did not change).
    void setValue(int v, bool notify);

    // The thumb's travel T and the value span S.
    int travel() const;
    int span() const;
    // Value for the present thumb position, and thumb position for the present Value.
    int valueFromThumb() const;
    int thumbFromValue() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int thumbWidth() const; // 0 without a thumb picture
    int thumbHeight() const;
    bool pressOnThumb(int x, int y);
    void stepOnTrack(int y);
    void drag(int x, int y);
    void holdThumbOnTrack();
    void takeValueFromThumb();
};
