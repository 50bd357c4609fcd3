#pragma once

#include <QKeyEvent>
#include <QMouseEvent>

// A press that asks for a contextual menu: the secondary button, or the primary
// one with Control (Meta) held.
inline bool isContextualClick(const QMouseEvent& press)
{
    return press.button() == Qt::RightButton
        || (press.button() == Qt::LeftButton && press.modifiers() & Qt::MetaModifier);
}

// A key that asks for the focused item's contextual menu, as the desktop has it:
// the Menu key, or Shift+F10.
inline bool isContextualKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
        || (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}
