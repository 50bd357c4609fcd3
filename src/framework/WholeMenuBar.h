#pragma once

class QMenuBar;

// A main window is never narrower than its menu bar needs to show every title in the
// font the bar is drawn with, so that none hides behind the bar's overflow button: the
// window's central widget keeps at least that width besides its own least width. A
// window widened for its titles comes back to the size it had (the size its user gave
// it, or its own) once the bar needs less again (the desktop's font made smaller). What
// lies below the bar keeps its height when the bar's changes with the font: the window
// grows and shrinks with its bar, as one made under the new font is taller or shorter,
// moved where it would leave the usable part of its screen; a maximised window stays so.
// On a screen too narrow for all that, the window is as wide as the screen's usable part.
namespace WholeMenuBar {

// Keeps bar's window wide enough from now on; bar is the menu bar of a QMainWindow, or
// is about to be made one.
void keep(QMenuBar* bar);

} // namespace WholeMenuBar
