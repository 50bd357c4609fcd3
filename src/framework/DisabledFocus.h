#pragma once

// Where the focus goes when the focused control becomes disabled. The toolkit hands it
// on to the next control of the Tab chain, which may be Cancel or a button that undoes
// what the user has just chosen, and Return presses the focused button. Here the focus
// goes to the window's default button when that can be pressed; otherwise no control
// holds it (the window alone answers the keys, so Return is its default button's and
// presses nothing while that cannot be pressed) until the control it left can be used
// again and takes it back, unless the user has given the focus to another control
// meanwhile. A control disabled while it has no focus is no concern of this rule.
namespace DisabledFocus {

// From now on, in every window of the application. Later calls do nothing.
void follow();

} // namespace DisabledFocus
