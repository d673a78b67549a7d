#pragma once
// The input source over SDL: the keyboard state of the focused SDL window,
// SDL's joysticks with their raw axes and buttons (as DirectInput sees a pad),
// and mouse events caught by an event watch.
#include "platform/dinput/input_source.h"

namespace platform {

// Opens SDL's joystick and event services on first use; balanced by
// ReleaseSdlInput. Null when SDL cannot start them.
InputSource* AcquireSdlInput();
void ReleaseSdlInput();

}  // namespace platform
