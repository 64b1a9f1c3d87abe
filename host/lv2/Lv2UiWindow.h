#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"

// What the interface asks of the X server directly, apart from the platform (Xlib's headers name many
// things the platform's names too, so they stay in this unit).
namespace zorir::lv2 {

// Whether the running platform shows its windows on an X server.
bool PlatformOnX11();

// Writes the window's normal size hints as embedding hosts read them: the largest size, which is also
// the natural one, and a minimum of one pixel, so that the host may shrink the window but not grow it
// beyond `largest`. Nothing happens when the platform does not run on X11.
void LimitWindowSize(intptr_t windowId, Platform::TSize largest);

}  // namespace zorir::lv2
