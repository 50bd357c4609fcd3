#pragma once

// A window of one size (its least and largest sizes alike) that is given a new size while
// it shows gets it to the device pixel, as a window made at that size does. At a scale
// factor of the desktop Qt tells the window manager that windows grow in steps of the
// factor rounded to whole device pixels (two at 1.5 and 1.75), counted from nothing; the
// manager holds a shown window's new size to those steps, so an odd size in device pixels
// loses a row or a column, and the window draws what it holds one row short. The steps of
// such a window are counted from its own size instead, told to the manager as soon as the
// size changes, and the size asked again with it.
namespace FixedSizeWindows {

// From now on, for every window of the application. Later calls do nothing.
void follow();

} // namespace FixedSizeWindows
