#pragma once

#include <QByteArray>

class QStyleOption;
class QWidget;

// What a control drawn by a style looks like, as a key to keep its picture under: the part
// drawn (kind, one of the style's element enums, and element) and all of its option that
// shows (state, direction, size, palette, font, and what its type adds: a slider's position,
// a tab's place in its bar, a menu item's text), as the desktop's styles key their own
// kept pictures. Where the control lies and what it lies on are no part of it.
namespace ControlLook {

enum class Kind : char { Primitive = 'P', Control = 'C', Complex = 'X' };

QByteArray of(Kind kind, int element, const QStyleOption& option, const QWidget* widget);

} // namespace ControlLook
