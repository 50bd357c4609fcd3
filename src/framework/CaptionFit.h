#pragma once

class QWidget;

// A control placed at a size designed for one font, whose caption is drawn in one the
// desktop decides (the desktop's own, or only its family): it keeps at least its designed
// size and grows to what its caption needs in the font it is drawn with (its size hint),
// now and whenever that font changes. Its top left corner stays where it is. After each
// fit its window is asked to lay out again (a LayoutRequest event), so that a window that
// places its controls itself can make room for one that outgrew its page.
namespace CaptionFit {

void keepWhole(QWidget* control);

} // namespace CaptionFit
