/*
 * Turns Qt key events into the one-character strings the key handlers expect. Navigation and
 * editing keys map to fixed control codes, and any other key passes through as the first character
 * of its text. isModifierAlone lets a caller drop presses of modifier or lock keys that carry no
 * text.
 */
#include "mainwindow/MacKeys.h"

#include <QKeyEvent>

namespace MacKeys {

QString keyString(const QKeyEvent& event)
{
    int code = -1;
    switch (event.key()) {
    case Qt::Key_Return: code = 13; break;
    case Qt::Key_Enter: code = 3; break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: code = 9; break;
    case Qt::Key_Backspace: code = 8; break;
    case Qt::Key_Escape: code = 27; break;
    case Qt::Key_Delete: code = 127; break;
    case Qt::Key_Left: code = 28; break;
    case Qt::Key_Right: code = 29; break;
    case Qt::Key_Up: code = 30; break;
    case Qt::Key_Down: code = 31; break;
    case Qt::Key_Home: code = 1; break;
    case Qt::Key_End: code = 4; break;
    case Qt::Key_PageUp: code = 11; break;
    case Qt::Key_PageDown: code = 12; break;
    // Any other key gives its text's first character, or an empty string when it has no text.
    default: return event.text().left(1);
    }
    return QString(QChar(code));
}

bool isModifierAlone(const QKeyEvent& event)
{
    if (!event.text().isEmpty())
        return false;
    switch (event.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock: return true;
    default: return false;
    }
}

} // namespace MacKeys
