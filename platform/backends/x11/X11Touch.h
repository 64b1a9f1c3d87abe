#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <optional>

#include "platform/backends/x11/X11Display.h"
#include "platform/core/PlatformApi.h"
#include "platform/core/Touch.h"

// Touch through XInput 2.2: the server reports each contact of every touch device over a window that
// asked for them, as begin, update and end events with the contact's id and its position on screen.
namespace Platform::X11 {

// Asks for the touch events of every device over the window; false when the server has no XInput 2.2.
PLATFORM_API bool SelectTouchEvents(TX11Display& display, Window window);

// The contact a touch event reports (XI_TouchBegin, XI_TouchUpdate, XI_TouchEnd); nothing for others.
PLATFORM_API std::optional<TTouchContact> TouchContactOf(int eventType, const XIDeviceEvent& event);

}  // namespace Platform::X11
