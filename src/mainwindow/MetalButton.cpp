/*
 * Draws the button from one of its pictures, chosen by disabled, value and onButton, then draws an
 * optional shadowed caption. A press made while enabled sets pressAccepted. That lets the
 * following moves track whether the mouse is still inside, and lets the release complete the
 * click. A release inside applies buttonStyle to value and raises Action. Push and programPush
 * reach the same end from code after Clock::delay, while the on picture shows.
 */
#include "mainwindow/MetalButton.h"

#include "framework/Clock.h"
#include "framework/Fonts.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

MetalButton::MetalButton(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void MetalButton::Push(double seconds)
{
    if (!disabled)
        programPush(seconds);
}

void MetalButton::programPush(double seconds)
{
    // The pressed look comes from forcing value on. Value is restored before the style is applied,
    // so a toggle flips from its real state: a toggle that was off ends on.
    const bool remembered = value;
    value = true;
    doRefresh();
    Clock::delay(seconds);
    value = remembered;
    applyStyle();
    doRefresh();
    if (Action)
        Action();
}

void MetalButton::doRefresh()
{
    repaint();
}

void MetalButton::doSet(bool state)
{
    if (set)
        set(state);
}

void MetalButton::applyStyle()
{
    switch (buttonStyle) {
    case 0: value = false; break;
    case 1: value = !value; break;
    case 2: value = true; break;
    default: break;
    }
}

const PicturePtr& MetalButton::chosenPicture() const
{
    // While disabled, a down picture shows only if a disabled one is set; otherwise the disabled
    // up picture shows, or the normal up picture when that is unset.
    if (disabled) {
        if (value && downPicDisabled)
            return downPicDisabled;
        return upPicDisabled ? upPicDisabled : upPic;
    }
    if (value)
        return onButton ? downPicPressed : downPic;
    return onButton ? upPicPressed : upPic;
}

QFont MetalButton::captionFont() const
{
    return systemFont(13);
}

QPoint MetalButton::captionPosition(const QSize& canvasSize) const
{
    const QFontMetrics metrics(captionFont());
    const int w = metrics.horizontalAdvance(Text);
    const int h = metrics.boundingRect(QRect(0, 0, 10000, 100000), Qt::TextWordWrap, Text).height();
    const int x = int(canvasSize.width() / 2.0 - w / 2.0);
    // Half the height plus half the text height, less 3, gives the baseline. For example, a
    // 25-pixel button with 16-pixel text gives int(12.5 + 8 - 3) = 17.
    int y = int(canvasSize.height() / 2.0 + h / 2.0 - 3);
    if (onButton)
        y += 1;
    return {x, y};
}

void MetalButton::drawCaption(QPainter& g)
{
    const QPoint at = captionPosition(size());
    g.setFont(captionFont());
    g.setPen(QColor(255, 225, 225));
    g.drawText(at.x(), at.y() + 1, Text);
    g.setPen(disabled ? QColor(134, 134, 134) : QColor(Qt::black));
    g.drawText(at, Text);
}

void MetalButton::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    if (Paint && Paint(g))
        return;
    if (const PicturePtr& picture = chosenPicture()) {
        if (MaskPic)
            picture->drawIntoMask(*MaskPic);
        g.drawImage(0, 0, picture->image(g));
    }
    if (!Text.isEmpty())
        drawCaption(g);
}

// The framework sends a drag event right after an accepted press and at every
// movement; the first one shows the pressed picture.
void MetalButton::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    pressAccepted = !disabled;
    if (!pressAccepted)
        return;
    const QPoint at = event->position().toPoint();
    if (MouseDown)
        MouseDown(at.x(), at.y());
    onButton = true;
    drag(at.x(), at.y());
}

void MetalButton::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (pressAccepted) {
        const QPoint at = event->position().toPoint();
        drag(at.x(), at.y());
    }
}

void MetalButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!pressAccepted)
        return;
    pressAccepted = false;
    const QPoint at = event->position().toPoint();
    release(at.x(), at.y());
}

void MetalButton::drag(int x, int y)
{
    if (MouseDrag)
        MouseDrag(x, y);
    // The bounds are strict: a mouse on the left or top edge (x or y of 0) counts as outside.
    onButton = x > 0 && x < width() && y > 0 && y < height();
    doRefresh();
}

void MetalButton::release(int x, int y)
{
    if (detectDoubleClick) {
        const qint64 now = Clock::ticks();
        // A second release within the double-click time raises DoubleClick instead of Action. It
        // leaves lastClickTicks as it was, so a third release soon after the first also counts as
        // a double click.
        if (now - lastClickTicks <= Clock::doubleClickTicks()) {
            if (DoubleClick)
                DoubleClick(x, y);
            return;
        }
        lastClickTicks = now;
    }
    if (onButton) {
        applyStyle();
        onButton = false;
        doRefresh();
        if (Action)
            Action();
    }
    onButton = false;
    if (MouseUp)
        MouseUp();
}
