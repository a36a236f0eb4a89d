#pragma once
// The window side of the idle measurement: every key, mouse button, wheel
// turn and mouse move that reaches one of the program's windows counts as
// input, and the cursor is read from the screen.
namespace velmora {

// Installs the application-wide event filter (once) and QCursor::pos as the
// idle measurement's cursor. Needs the application object.
void install_idle_input();

}  // namespace velmora
