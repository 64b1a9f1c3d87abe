#include "src/controls/ReflectedKeys.h"

#include "platform/core/Input.h"

// Keys go to the focus window, so that is where the reflected key's message is delivered.
bool KeyComesToWindow(Platform::TWindowHandle window) { return window != 0 && Platform::FocusWindow() == window; }
