#pragma once

// Where the focus goes when the focused control can no longer be used: it becomes
// disabled, is hidden (itself or a part of the window holding it) or leaves its window
// (deleted or moved). The toolkit hands the focus on to the next control of the Tab
// chain, which may be Cancel, a link or a button that undoes what the user has just
// chosen, and Return presses the focused control. Here the focus goes to the window's
// default button when that can be pressed; otherwise no control holds it (the window
// alone answers the keys, so Return is its default button's and presses nothing while
// that cannot be pressed) until the control it left can be used again and takes it
// back, unless the user has given the focus to another control meanwhile. The rule acts
// only when the focused control goes away: a control that changes while it has no
// focus is no concern of it, nor one that hides or disables itself as it loses the
// focus to a control the user chose (an item view's editor closing on a click
// elsewhere): the focus stays where the user put it.
//
// The window's default button is one made so with setDefault() that does not keep
// autoDefault: the toolkit makes any focused button that keeps autoDefault the default
// for as long as it has the focus, so such a button is never taken for the window's
// default. The windows under keyboard access turn autoDefault off on their buttons
// (KeyboardAccess::chain and keepDefaultButton); a window that keeps it counts as having
// no default here.
namespace DisabledFocus {

// From now on, in every window of the application. Later calls do nothing.
void follow();

} // namespace DisabledFocus
