#pragma once

class QWidget;

// A control placed at a size designed for one font, whose caption is drawn in one the
// desktop decides (the desktop's own, or only its family): it keeps at least its designed
// size and grows to what its caption needs in the font it is drawn with (its size hint),
// now and whenever that font changes. Its top left corner stays where it is.
namespace CaptionFit {

void keepWhole(QWidget* control);

} // namespace CaptionFit
