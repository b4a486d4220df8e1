#pragma once

namespace qx {

// Enter (either key) presses the push button that has the focus, in every window of the program,
// whatever the window's default button or the button's auto-default: a button reached by Tab is
// worked from the keyboard as by Space or a click. Call once, after the application is made.
void PressFocusedButtonOnEnter();

} // namespace qx
