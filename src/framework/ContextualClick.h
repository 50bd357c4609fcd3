#pragma once

#include <QMouseEvent>

// A press that asks for a contextual menu: the secondary button, or the primary
// one with Control (Meta) held.
inline bool isContextualClick(const QMouseEvent& press)
{
    return press.button() == Qt::RightButton
        || (press.button() == Qt::LeftButton && press.modifiers() & Qt::MetaModifier);
}
