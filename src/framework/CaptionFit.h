#pragma once

class QWidget;

// A control that takes the desktop's font, placed at a size designed for a smaller
// one: keeps at least its designed size, grows to what its caption needs in the font
// it is drawn with (its size hint), now and whenever that font changes. Its top left
// corner stays where it is.
namespace CaptionFit {

void keepWhole(QWidget* control);

} // namespace CaptionFit
