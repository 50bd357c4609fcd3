/*
 * A vertical slider drawn from pictures. The thumb's top, thumbY, runs from 0 to travel() and maps
 * linearly onto Minimum..Maximum, inverted when reverse is set. A press counts only when MouseDown
 * returns true. On the thumb it starts a drag that follows the mouse until release; elsewhere it
 * steps the thumb by LineStep pixels. Thumb moves update Value only with LiveScroll, while
 * setValue goes the other way.
 */
#include "mainwindow/VroSlider.h"

#include <QMouseEvent>
#include <QPainter>

VroSlider::VroSlider(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

int VroSlider::thumbWidth() const
{
    return ThumbPic ? ThumbPic->width() : 0;
}

int VroSlider::thumbHeight() const
{
    return ThumbPic ? ThumbPic->height() : 0;
}

int VroSlider::travel() const
{
    // The thumb's top is held to 0..travel. For example, a 40-pixel control with a 10-pixel thumb
    // gives 31.
    return height() - thumbHeight() + 1;
}

int VroSlider::span() const
{
    return Maximum - Minimum;
}

// With no travel or no span there is nothing to map: the thumb rests at the top
// and the value at the end that the top stands for.
int VroSlider::valueFromThumb() const
{
    const int t = travel();
    if (t <= 0 || span() <= 0)
        return reverse ? Maximum : Minimum;
    // The result is truncated. With travel 31, span 100 and thumbY 10, the fraction is 32.26,
    // giving Minimum + 32; reversed with Maximum 100, int(67.74) gives 67.
    const double fraction = double(thumbY) / t * span();
    return reverse ? int(Maximum - fraction) : int(fraction + Minimum);
}

int VroSlider::thumbFromValue() const
{
    const int s = span();
    if (travel() <= 0 || s <= 0)
        return 0;
    // The product is 64-bit, so the value offset times travel is formed before the division
    // without overflowing int.
    const qint64 product = qint64(reverse ? Maximum - Value : Value - Minimum) * travel();
    return int(double(product) / s);
}

void VroSlider::holdThumbOnTrack()
{
    const int t = travel();
    if (thumbY > t)
        thumbY = t;
    else if (thumbY < 0)
        thumbY = 0;
}

void VroSlider::takeValueFromThumb()
{
    Value = valueFromThumb();
    if (valChanged)
        valChanged();
}

void VroSlider::setValue(int v, bool notify)
{
    Value = v;
    if (v > Maximum)
        Value = Maximum;
    else if (v < Minimum)
        Value = Minimum;
    thumbY = thumbFromValue();
    repaint();
    if (notify && valChanged)
        valChanged();
}

void VroSlider::paintEvent(QPaintEvent*)
{
    for (const PicturePtr& thumb : {ThumbPic, thumbPicClicked, thumbPicDisabled})
        if (thumb && thumbMask)
            thumb->drawIntoMask(*thumbMask);
    const bool enabled = isEnabled();
    const PicturePtr& track = enabled ? trackPic : trackPicDisabled;
    const PicturePtr& thumb = !enabled ? thumbPicDisabled : mouseOnThumb ? thumbPicClicked : ThumbPic;
    QPainter g(this);
    if (track)
        g.drawImage(rect(), track->image(g));
    if (thumb)
        g.drawImage(thumbX, thumbY, thumb->image(g));
}

void VroSlider::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint at = event->position().toPoint();
    // Without a MouseDown handler, or when it returns false, the press does nothing at all.
    if (!MouseDown || !MouseDown(at.x(), at.y()))
        return;
    startX = thumbX;
    startY = thumbY;
    hasMoved = false;
    if (pressOnThumb(at.x(), at.y()))
        drag(at.x(), at.y()); // the framework's first drag event follows the press at once
    else
        stepOnTrack(at.y());
}

bool VroSlider::pressOnThumb(int x, int y)
{
    const bool onThumb = thumbX <= x && x <= thumbX + thumbWidth() && thumbY <= y && y <= thumbY + thumbHeight();
    if (onThumb) {
        mouseOffx = x - thumbX;
        mouseOffY = y - thumbY;
        mouseOnThumb = true;
    }
    return onThumb;
}

void VroSlider::stepOnTrack(int y)
{
    // A press level with the thumb but beside it moves nothing, yet with LiveScroll it still sets
    // Value and raises valChanged.
    if (y > thumbY + thumbHeight())
        thumbY += LineStep;
    else if (y < thumbY)
        thumbY -= LineStep;
    holdThumbOnTrack();
    if (LiveScroll)
        takeValueFromThumb();
    repaint();
}

void VroSlider::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (mouseOnThumb) {
        const QPoint at = event->position().toPoint();
        drag(at.x(), at.y());
    }
}

void VroSlider::drag(int x, int y)
{
    if (x != startX || y != startY)
        hasMoved = true;
    saveValue = Value;
    // The grab offset is kept, so the thumb does not jump to put its top at the mouse.
    thumbY = y - mouseOffY;
    holdThumbOnTrack();
    if (hasMoved && LiveScroll)
        takeValueFromThumb();
    repaint();
}

void VroSlider::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!mouseOnThumb)
        return;
    mouseOnThumb = false;
    repaint();
    if (MouseUp)
        MouseUp();
}
