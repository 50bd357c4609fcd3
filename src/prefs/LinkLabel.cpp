/*
 * Lets a link caption take Tab focus, activate from the keyboard and show a focus frame.
 */
#include "prefs/LinkLabel.h"

#include "framework/FocusFrame.h"

#include <QKeyEvent>
#include <QPainter>

LinkLabel::LinkLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent)
{
    setFocusPolicy(Qt::TabFocus);
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Plain means no modifier other than keypad, so keypad Enter still counts.
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (plain && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        emit activated();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    // The frame is drawn only when the focus arrived by keyboard.
    if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    QPainter g(this);
    paintFocusFrame(g, rect(), this);
}
